// SPDX-License-Identifier: Apache-2.0
#include "model/IdAnswer.h"

#include <gtest/gtest.h>

namespace {

// Text that can't be opened as JSON gives the same empty result as an answer without the member,
// so the table below can't tell the two apart.
std::optional<std::int64_t> read(const std::string& json, std::string_view member = "idUsuario") {
    // simdjson reads a little past the end of its input and needs the padded copy. The on-demand
    // value is parsed lazily from that copy through the parser, so both have to live until
    // readIdAnswer returns.
    simdjson::padded_string padded(json);
    simdjson::ondemand::parser parser;
    simdjson::ondemand::document document;
    if (parser.iterate(padded).get(document)) return std::nullopt;
    simdjson::ondemand::value value;
    if (document.get_value().get(value)) return std::nullopt;
    return readIdAnswer(value, member);
}

TEST(IdAnswer, TakesTheIntegralNamedMemberAndIgnoresTheRest) {
    const struct {
        const char* json;
        std::optional<std::int64_t> id;
    } cases[] = {
        {R"({"idUsuario": 42})", 42},
        {R"({"nombre": "Ana", "idUsuario": 42, "extra": {"a": [1, 2]}})", 42},
        {R"({"idUsuario": -1})", -1},
        {R"({"idUsuario": 0})", 0},
        {R"({"idUsuario": 9223372036854775807})", 9223372036854775807},
        {R"({"idUsuario": 42.0})", 42},
        {R"({"idUsuario": 4.2e1})", 42},
        {R"({"idUsuario": 1, "idUsuario": 2})", 2},
        {R"({"id\u0055suario": 5})", 5},
        {R"({"idUsuario": 42.5})", std::nullopt},
        {R"({"idUsuario": 9223372036854775808})", std::nullopt},
        {R"({"idUsuario": 1e300})", std::nullopt},
        {R"({"idUsuario": "42"})", std::nullopt},
        {R"({"idUsuario": null})", std::nullopt},
        {R"({"idUsuario": true})", std::nullopt},
        {R"({"idUsuario": [42]})", std::nullopt},
        {R"({"idusuario": 42})", std::nullopt},
        {R"({"idCentro": 42})", std::nullopt},
        {R"({})", std::nullopt},
        {R"([{"idUsuario": 42}])", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(read(c.json), c.id) << c.json;
}

// All three ids stand in one body with different values, so a reader that takes the wrong member
// shows up by its number.
TEST(IdAnswer, EachOperationReadsItsOwnMember) {
    const std::string json = R"({"idUsuario": 1, "idCentro": 2, "idAbonado": 3})";
    // Each reader gets its own parser and document, because an on-demand document is meant to be
    // read through once.
    const auto through = [&](auto reader) {
        simdjson::padded_string padded(json);
        simdjson::ondemand::parser parser;
        auto document = parser.iterate(padded);
        // value_unsafe skips the error check, which holds only because the body is the fixed,
        // valid text above.
        return reader(document.get_value().value_unsafe());
    };
    EXPECT_EQ(through(readIdUsuarioAnswer), 1);
    EXPECT_EQ(through(readIdCentroAnswer), 2);
    EXPECT_EQ(through(readIdAbonadoAnswer), 3);
}

}  // namespace
