// SPDX-License-Identifier: Apache-2.0
// A centre's equipment list, each item with its reservations.
#include "fuzz/FrameBody.h"
#include "model/Equipment.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return readAsTheFrameDoes(data, size, readEquipments);
}
