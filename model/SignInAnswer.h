// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the backend answers to a sign-in and to a credential creation: the user's id and, from a
// backend that keeps sessions, the session's token ({"idUsuario": 42, "token": "..."}). A backend
// without sessions sends no token; the application then talks to it exactly as before.

#include <simdjson.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct SignInAnswer {
    std::int64_t idUsuario = 0;
    std::string token;  // empty: the backend issued no session
};

// A JSON object with an integral "idUsuario" and, optionally, a text "token". Nothing when the
// id is missing or not integral, or when "token" is there but not text. Other members are
// ignored; the last of repeated members counts.
std::optional<SignInAnswer> readSignInAnswer(simdjson::ondemand::value value);

// The text "token" of an answer body (the last, when repeated); empty for a body that is not a
// JSON object throughout or holds no text "token". Never complains: a credential creation
// succeeds by its status alone.
std::string sessionTokenIn(std::string_view body);
