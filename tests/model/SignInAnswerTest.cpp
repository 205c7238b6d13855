// SPDX-License-Identifier: Apache-2.0
#include "model/SignInAnswer.h"

#include "tests/model/ReaderCases.h"

#include <gtest/gtest.h>

namespace {

// Checks two ways of getting a session token out of an answer. readSignInAnswer is strict: it
// needs a numeric idUsuario, and a token that is present must be a string, or the whole answer is
// refused. sessionTokenIn takes a raw body and gives an empty string whenever it finds no usable
// token.
TEST(SignInAnswer, TakesTheIdAndTheTokenWhenThereIsOne) {
    const struct {
        const char* json;
        std::optional<std::int64_t> id;  // nothing: the answer does not fit
        const char* token;
    } cases[] = {
        {R"({"idUsuario": 42, "token": "abc-_09"})", 42, "abc-_09"},
        {R"({"token": "abc", "email": "ana@example.com", "idUsuario": 42})", 42, "abc"},
        {R"({"idUsuario": 42})", 42, ""},  // a backend without sessions
        {R"({"idUsuario": 42, "extra": {"token": 5}})", 42, ""},
        {R"({"idUsuario": 42.0, "token": ""})", 42, ""},
        {R"({"idUsuario": 42, "token": "a", "token": "b"})", 42, "b"},
        {R"({"idUsuario": 42, "token": 7})", std::nullopt, ""},
        {R"({"idUsuario": 42, "token": null})", std::nullopt, ""},
        {R"({"idUsuario": "42", "token": "abc"})", std::nullopt, ""},
        {R"({"token": "abc"})", std::nullopt, ""},
        {R"(["abc"])", std::nullopt, ""},
        {R"("abc")", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const std::optional<SignInAnswer> answer = readJson(c.json, readSignInAnswer);
        ASSERT_EQ(answer.has_value(), c.id.has_value()) << c.json;
        // A refused answer has no id or token to compare.
        if (!answer) continue;
        EXPECT_EQ(answer->idUsuario, *c.id) << c.json;
        EXPECT_EQ(answer->token, c.token) << c.json;
    }
}

TEST(SignInAnswer, ACredentialCreationsTokenIsTakenFromAnyBodyQuietly) {
    // No id is needed here, and a token of 7 gives an empty string where the strict reader
    // refuses. A body cut short or followed by other text yields nothing even though its token
    // could be seen; of two tokens the last counts.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"idUsuario": 42, "email": "a@b.c", "token": "abc"})", "abc"},
        {R"({"token": "abc"})", "abc"},
        {R"({"idUsuario": 42})", ""},
        {R"({"token": 7})", ""},
        {R"({})", ""},
        {"", ""},
        {"not json", ""},
        {R"({"token": "abc")", ""},
        {R"({"token": "abc"} trailing)", ""},
        {R"({"token": "a", "token": "b"})", "b"},
        {R"(["abc"])", ""},
    };
    for (const auto& [body, token] : cases) EXPECT_EQ(sessionTokenIn(body), token) << body;
}

}  // namespace
