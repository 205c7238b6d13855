// SPDX-License-Identifier: Apache-2.0
// A centre's client list.
#include "fuzz/FrameBody.h"
#include "model/Client.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return readAsTheFrameDoes(data, size, readClients);
}
