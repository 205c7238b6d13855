// SPDX-License-Identifier: Apache-2.0
// The answers of sign-in and credential creation: {"idUsuario": 42, "token": "..."}, read as the
// request frame reads a sign-in, and quietly for the token of a credential creation.
#include "fuzz/FrameBody.h"
#include "model/SignInAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    // A token is taken only from a body that is JSON throughout.
    if (!sessionTokenIn(body).empty() && !nlohmann::json::accept(body)) std::abort();
    return readAsTheFrameDoes(data, size, readSignInAnswer);
}
