// SPDX-License-Identifier: Apache-2.0
// The payments of a month.
#include "fuzz/FrameBody.h"
#include "model/Payment.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return readAsTheFrameDoes(data, size, readPaidPayments);
}
