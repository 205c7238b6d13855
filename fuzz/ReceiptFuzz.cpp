// SPDX-License-Identifier: Apache-2.0
// A client's fee.
#include "fuzz/FrameBody.h"
#include "model/Receipt.h"

// Aborts if a body accepted through readReceipt is not valid JSON.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return readAsTheFrameDoes(data, size, readReceipt);
}
