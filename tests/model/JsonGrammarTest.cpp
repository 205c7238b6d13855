// SPDX-License-Identifier: Apache-2.0
// The grammar check decides what simdjson cannot hold: it must agree with a full JSON reader.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "model/JsonGrammar.h"

namespace {

TEST(JsonGrammar, AgreesWithAFullReader) {
    const std::string cases[] = {
        "",
        " ",
        "0",
        "-0",
        "01",
        "-",
        "1.",
        ".5",
        "1.5e",
        "1.5e+3",
        "1E-3",
        "99999999999999999999999999",
        "true",
        "tru",
        "nul",
        "null null",
        "\"a\\u00e9\\n\"",
        "\"a\\x\"",
        "\"\\u12\"",
        std::string("\"a\x01\""),
        "\"open",
        "[]",
        "[1,]",
        "[,1]",
        "[1 2]",
        "[1,[2,[3,{}]]]",
        "{}",
        "{\"a\":1}",
        "{\"a\":}",
        "{\"a\" 1}",
        "{\"a\":1,}",
        "{1:2}",
        "{\"a\":[1,{\"b\":null}]} ",
        "{\"a\":1}}",
        "{\"a\":1}{}",
        "[1}",
        "{\"a\":1]",
        "\xff\"\"",
        "\"\xc3\xb1\"",
        std::string(3000, '[') + std::string(3000, ']'),
        std::string(3000, '[') + std::string(2999, ']'),
    };
    for (const std::string& text : cases) {
        EXPECT_EQ(isJsonText(text), nlohmann::json::accept(text)) << text.substr(0, 40);
    }
}

// A NUL byte is no white space (that reader takes one as the end of its input).
TEST(JsonGrammar, NothingButWhiteSpaceFollowsTheValue) {
    EXPECT_TRUE(isJsonText("[0] \t\r\n"));
    EXPECT_FALSE(isJsonText(std::string("[0]\0", 4)));
    EXPECT_FALSE(isJsonText("[0] x"));
}

}  // namespace
