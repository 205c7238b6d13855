// SPDX-License-Identifier: Apache-2.0
// The months each client of a centre owes.
#include "fuzz/FrameBody.h"
#include "model/MonthMoney.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return readAsTheFrameDoes(data, size, readClientDebts);
}
