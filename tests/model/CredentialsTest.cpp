// SPDX-License-Identifier: Apache-2.0
#include "model/Credentials.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// An empty email or password makes no credentials, and make gives a null reference. No other check
// is made on the texts: a single blank is enough for a password.
TEST(Credentials, ConstructionNeedsAnEmailAndAPassword) {
    const struct {
        const char* email;
        const char* password;
        bool made;
    } cases[] = {
        {"ana@example.com", "secreto", true},
        {" ana@example.com ", " ", true},  // texts are taken as typed, not trimmed
        {"not an address", "x", true},     // the form of the address is checked elsewhere
        {"", "secreto", false},
        {"ana@example.com", "", false},
        {"", "", false},
    };
    for (const auto& c : cases) {
        CredentialsRef credentials = Credentials::make(7, c.email, c.password);
        // An ASSERT, since the lines below dereference the pointer: if null comes back where
        // credentials were expected, the test ends here.
        ASSERT_EQ(credentials != nullptr, c.made) << c.email << "/" << c.password;
        // Reached with null only in the rows that expect it, which have no fields to compare.
        if (!credentials) continue;
        EXPECT_EQ(credentials->idUsuario, 7);
        EXPECT_EQ(credentials->email, c.email);
        EXPECT_EQ(credentials->password, c.password);
    }
}

// The id 42 given to make must not reach the body. The texts hold accents, quotes, a backslash, a
// tab and a line break, so the body is right only if they are escaped and read back unchanged.
TEST(Credentials, BodyHoldsExactlyTheTwoTextsAndNoId) {
    const std::pair<const char*, const char*> cases[] = {
        {"ana@example.com", "secreto"},
        {"josé.núñez@ejemplo.es", "contraseña ñ €"},
        {"quote\"back\\slash@x.y", "tab\tnew\nline"},
        {" spaced ", " "},
    };
    for (const auto& [email, password] : cases) {
        CredentialsRef credentials = Credentials::make(42, email, password);
        const std::string body = credentials->jsonRepresentation();
        const auto json = nlohmann::json::parse(body);
        EXPECT_EQ(json, nlohmann::json({{"email", email}, {"password", password}})) << body;
        // The parsed comparison can't see the layout, so this looks in the raw text for a line
        // break and an indent of four spaces before the first key.
        EXPECT_NE(body.find("\n    \"email\""), std::string::npos) << "pretty-printed: " << body;
        EXPECT_EQ(body.find("idUsuario"), std::string::npos);
    }
}

// The archive keeps the id as a text, "-42", sign included. Since the whole object is compared, a
// password member would fail the test.
TEST(Credentials, ArchiveHoldsEmailAndIdAsTextsAndNeverThePassword) {
    CredentialsRef credentials = Credentials::make(-42, "ana@example.com", "secreto");
    const auto archive = nlohmann::json::parse(credentials->encodeArchive());
    EXPECT_EQ(archive, nlohmann::json({{"email", "ana@example.com"}, {"idUsuario", "-42"}}));

    CredentialsRef decoded = Credentials::decodeArchive(credentials->encodeArchive());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->idUsuario, -42);
    EXPECT_EQ(decoded->email, "ana@example.com");
    // The password was left out of the archive, so it comes back empty. Decoding therefore yields
    // credentials that make would refuse, and a caller has to expect an empty password.
    EXPECT_EQ(decoded->password, "");
}

// Email and id are both required and both texts; a password may be missing, but if present it has
// to be a text. Order doesn't matter.
TEST(Credentials, DecodingTakesOnlyAWellFormedArchive) {
    // The whole id text must be a number within 64 bits: 9223372036854775807 is read and the next
    // one up is refused, as are a leading blank, "42.0" and an empty text. An empty email is
    // accepted here, unlike in make. The last row gives its length because a NUL would otherwise
    // end the string at once.
    const struct {
        std::string bytes;
        bool decoded;
        std::int64_t id;
        const char* email;
        const char* password;
    } cases[] = {
        {R"({"email": "a@b.c", "idUsuario": "42"})", true, 42, "a@b.c", ""},
        {R"({"idUsuario": "42", "password": "old", "email": "a@b.c"})", true, 42, "a@b.c", "old"},
        {R"({"email": "", "idUsuario": "0"})", true, 0, "", ""},
        {R"({"email": "a@b.c", "idUsuario": "9223372036854775807"})", true, 9223372036854775807,
         "a@b.c", ""},
        {R"({"email": "a@b.c", "idUsuario": "9223372036854775808"})", false, 0, "", ""},
        {R"({"email": "a@b.c", "idUsuario": 42})", false, 0, "", ""},
        {R"({"email": "a@b.c", "idUsuario": "4x2"})", false, 0, "", ""},
        {R"({"email": "a@b.c", "idUsuario": " 42"})", false, 0, "", ""},
        {R"({"email": "a@b.c", "idUsuario": "42.0"})", false, 0, "", ""},
        {R"({"email": "a@b.c", "idUsuario": ""})", false, 0, "", ""},
        {R"({"email": "a@b.c"})", false, 0, "", ""},
        {R"({"idUsuario": "42"})", false, 0, "", ""},
        {R"({"email": null, "idUsuario": "42"})", false, 0, "", ""},
        {R"({"email": "a@b.c", "idUsuario": "42", "password": 5})", false, 0, "", ""},
        {R"(["a@b.c", "42"])", false, 0, "", ""},
        {"bplist00\xd1\x01\x02", false, 0, "", ""},
        {"", false, 0, "", ""},
        {std::string("\0\0\0", 3), false, 0, "", ""},
    };
    // For the refused rows only the null result counts; their id and texts are fillers that the
    // continue below skips.
    for (const auto& c : cases) {
        CredentialsRef decoded = Credentials::decodeArchive(c.bytes);
        ASSERT_EQ(decoded != nullptr, c.decoded) << c.bytes;
        if (!decoded) continue;
        EXPECT_EQ(decoded->idUsuario, c.id) << c.bytes;
        EXPECT_EQ(decoded->email, c.email) << c.bytes;
        EXPECT_EQ(decoded->password, c.password) << c.bytes;
    }
}

}  // namespace
