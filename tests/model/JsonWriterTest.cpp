// SPDX-License-Identifier: Apache-2.0
// The JSON writer: strings escaped as JSON requires (and bytes that are not UTF-8 replaced),
// numbers as they read back, and the two layouts.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "model/JsonWriter.h"

namespace {

// Writes one text as a whole document, quotes included.
std::string written(std::string_view text) {
    JsonWriter writer;
    writer.value(text);
    // The move picks the text() of an expiring writer, which is finished after this line.
    return std::move(writer).text();
}

// The text "a\0b\x1f\x7f" needs its length, 5, to keep the NUL. Of its control bytes 0x00 and 0x1f
// are escaped, but 0x7f is copied, as JSON allows. Bad UTF-8 becomes U+FFFD: a sequence cut short
// counts once, so E2 82 gives one mark, while in ED A0 80 the second byte can't follow the first
// and each of the three bytes gets its own.
TEST(JsonWriter, StringsAreEscapedWhereJsonRequiresItAndCopiedWholeElsewhere) {
    const struct {
        std::string text;
        std::string json;
    } cases[] = {
        {"", R"("")"},
        {"Ana", R"("Ana")"},
        {"una cadena de más de ocho bytes", "\"una cadena de más de ocho bytes\""},
        {"comillas \" y barra \\ al final", R"("comillas \" y barra \\ al final")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("a\0b\x1f\x7f", 5), "\"a\\u0000b\\u001f\x7f\""},
        {"/ñ€😀", "\"/ñ€😀\""},
        // Eight clean bytes, then one to escape, at every place of the second word.
        {"abcdefgh\"", R"("abcdefgh\"")"},
        {"abcdefghijklmno\\", R"("abcdefghijklmno\\")"},
        // Not UTF-8: a lone continuation byte, a cut sequence, an overlong form, a surrogate.
        {"a\x80z", "\"a\xEF\xBF\xBDz\""},
        {"a\xC3", "\"a\xEF\xBF\xBD\""},
        {"\xE2\x82z", "\"\xEF\xBF\xBDz\""},
        {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(written(c.text), c.json) << c.text;
    }
}

// Covers all 128 ASCII bytes in one text, NUL, quote and backslash among them, then characters of
// two, three and four bytes. It is checked against another JSON reader, not against expected
// output.
TEST(JsonWriter, ValidTextReadsBackAsWritten) {
    std::string every;
    for (int byte = 0; byte < 0x80; ++byte) every.push_back(static_cast<char>(byte));
    every += "ñandú € 😀";
    EXPECT_EQ(nlohmann::json::parse(written(every)).get<std::string>(), every);
}

TEST(JsonWriter, NumbersReadBackAsTheSameValue) {
    // A generic lambda, so that each argument keeps its type and picks the matching overload of
    // value().
    const auto number = [](auto value) {
        JsonWriter writer;
        writer.value(value);
        return std::move(writer).text();
    };
    EXPECT_EQ(number(std::int64_t{0}), "0");
    EXPECT_EQ(number(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    // A double keeps its ".0", which sets it apart from an integer when read back.
    EXPECT_EQ(number(30.0), "30.0");
    EXPECT_EQ(number(-0.5), "-0.5");
    // The sum isn't exactly 0.3, and all 17 digits are needed to get the same double back.
    EXPECT_EQ(number(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(number(1e30), "1e+30");
    // JSON has no infinity, so this value doesn't read back as a number.
    EXPECT_EQ(number(std::numeric_limits<double>::infinity()), "null");
    EXPECT_EQ(number(true), "true");
}

// One sequence of calls for both layouts, so that they can differ only in white space. It covers a
// key repeated at another depth, an empty object, an empty array and commas between elements.
void writeSample(JsonWriter& writer) {
    writer.startObject();
    writer.plainKey("idAbonado");
    writer.startObject();
    writer.plainKey("idAbonado");
    writer.value(std::int64_t{12});
    writer.endObject();
    // This key holds a quote and goes through key(), which escapes it; the plainKey names have
    // nothing to escape.
    writer.key("vac\"io");
    writer.startObject();
    writer.endObject();
    writer.plainKey("lista");
    writer.startArray();
    writer.value("a");
    writer.value(false);
    writer.endArray();
    writer.plainKey("nada");
    writer.startArray();
    writer.endArray();
    writer.endObject();
}

TEST(JsonWriter, CompactAndPrettyLayouts) {
    JsonWriter compact;
    writeSample(compact);
    EXPECT_EQ(compact.text(),
              R"({"idAbonado":{"idAbonado":12},"vac\"io":{},"lista":["a",false],"nada":[]})");
    JsonWriter pretty(JsonWriter::Layout::pretty);
    writeSample(pretty);
    // The compact text, checked above, is laid out again by the library with an indent of four and
    // serves as the expected result. ordered_json keeps the members in the order written, where
    // the plain json type would sort them by name.
    EXPECT_EQ(pretty.text(), nlohmann::ordered_json::parse(compact.text()).dump(4));
}

}  // namespace
