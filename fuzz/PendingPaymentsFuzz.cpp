// SPDX-License-Identifier: Apache-2.0
// The clients who have not paid for a month.
#include "fuzz/FrameBody.h"
#include "model/Payment.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return readAsTheFrameDoes(data, size, readPendingPayments);
}
