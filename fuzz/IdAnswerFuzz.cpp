// SPDX-License-Identifier: Apache-2.0
// The answers that carry a new id: {"idUsuario": 42}, {"idCentro": 3}, {"idAbonado": 57}.
#include "fuzz/FrameBody.h"
#include "model/IdAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    readAsTheFrameDoes(data, size, readIdUsuarioAnswer);
    readAsTheFrameDoes(data, size, readIdCentroAnswer);
    return readAsTheFrameDoes(data, size, readIdAbonadoAnswer);
}
