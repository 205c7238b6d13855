// SPDX-License-Identifier: Apache-2.0
// The centre lookup's answer.
#include "fuzz/FrameBody.h"
#include "model/Center.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return readAsTheFrameDoes(data, size, readCenter);
}
