// SPDX-License-Identifier: Apache-2.0
// The client creation and update body.
#include "fuzz/ServerBody.h"
#include "server/http/RequestBodies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return readAsTheServerDoes(data, size, readClientBody);
}
