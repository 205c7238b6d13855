// SPDX-License-Identifier: Apache-2.0
// Answers over 1 KiB go gzip-compressed to the requests that ask for it and never to the others,
// and both decode to the same bytes.

#include <zlib.h>

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "server/http/CompressionStep.h"
#include "tests/server/support/RawConnection.h"
#include "tests/server/support/ServerFixture.h"
#include "tests/support/WireSamples.h"

namespace {

using namespace std::chrono_literals;

// Checks the compression of answers on the bytes that cross the connection. The fixture's raw
// sends a hand-written GET with chosen extra header lines, and gunzipped unpacks a compressed body
// so that it can be compared with the plain one. One test goes through a long list asked for in
// different ways and its revalidation, one through a short answer. The last calls takesGzip
// directly, without a server.
std::string gunzipped(const std::string& bytes) {
    z_stream stream{};
    // 15 is the largest window and the added 16 makes zlib accept the gzip format only, so a bare
    // zlib stream would fail here.
    EXPECT_EQ(inflateInit2(&stream, 15 + 16), Z_OK);
    // next_in is not const in zlib's usual declaration, though inflate only reads from it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    char chunk[4096];
    int status = Z_OK;
    // Any status but Z_OK ends the loop. A complete stream gives Z_STREAM_END; a cut one gives an
    // error once no progress is possible, so the loop cannot spin and the check after it fails.
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        // avail_out is what inflate left unused, so the difference is what it wrote. With 96 bytes
        // left of 4096, 4000 are appended.
        out.append(chunk, sizeof chunk - stream.avail_out);
    }
    inflateEnd(&stream);
    EXPECT_EQ(status, Z_STREAM_END);
    return out;
}

// The line breaks on both sides make this match a whole header line, case included, rather than
// part of a longer one.
bool hasHeader(const RawConnection::Answer& answer, const std::string& line) {
    return answer.header.find("\r\n" + line + "\r\n") != std::string::npos;
}

class CompressionTest : public ServerTest {
protected:
    // The manager's GET, with these extra header lines, as its bytes came.
    RawConnection::Answer raw(const Manager& manager, const std::string& path,
                              const std::string& extra) {
        RawConnection connection(server->port());
        // extra must be empty or consist of whole lines that each end in CRLF, because the blank
        // line that closes the header follows it directly.
        EXPECT_TRUE(connection.send("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nidUsuario: " +
                                    std::to_string(manager.user) + "\r\nAuthorization: Bearer " +
                                    api->token(manager.user).value_or("") + "\r\n" + extra +
                                    "\r\n"));
        return connection.read(5s);
    }
};

TEST_P(CompressionTest, ALongListGoesCompressedOnlyWhenAsked) {
    const Manager manager = createManager("comprimida@correo.example");
    // Twelve clients are meant to push the list over the compression limit. The check of
    // smallestCompressedAnswer below fails the test if they no longer do.
    for (int index = 0; index < 12; ++index) {
        ASSERT_EQ(api->post("/api/abonados/crear",
                            Forms::client(manager.centre, "Cliente" + std::to_string(index)),
                            manager.user)
                      .status,
                  200);
    }
    const std::string list = "/api/abonados/centro/" + std::to_string(manager.centre);
    const RawConnection::Answer plain = raw(manager, list, "");
    ASSERT_EQ(plain.status, 200) << plain.header;
    ASSERT_GE(plain.body.size(), smallestCompressedAnswer);
    EXPECT_EQ(plain.header.find("Content-Encoding"), std::string::npos) << plain.header;
    EXPECT_TRUE(hasHeader(plain, "Vary: Accept-Encoding")) << plain.header;

    // Three ways of not taking gzip: only identity, gzip with a weight of zero, and only a
    // different encoding. Each must give the very bytes of the plain answer.
    for (const char* refusing : {"Accept-Encoding: identity\r\n", "Accept-Encoding: gzip;q=0\r\n",
                                 "Accept-Encoding: br\r\n"}) {
        const RawConnection::Answer answer = raw(manager, list, refusing);
        EXPECT_EQ(answer.status, 200) << refusing;
        EXPECT_EQ(answer.header.find("Content-Encoding"), std::string::npos) << refusing;
        EXPECT_EQ(answer.body, plain.body) << refusing;
    }

    // A weight of 0.5 still accepts gzip, and its place among other encodings does not matter.
    for (const char* asking :
         {"Accept-Encoding: gzip\r\n", "Accept-Encoding: deflate, gzip;q=0.5, br\r\n"}) {
        const RawConnection::Answer packed = raw(manager, list, asking);
        ASSERT_EQ(packed.status, 200) << asking;
        EXPECT_TRUE(hasHeader(packed, "Content-Encoding: gzip")) << packed.header;
        EXPECT_TRUE(hasHeader(packed, "Vary: Accept-Encoding")) << packed.header;
        EXPECT_LT(packed.body.size(), plain.body.size());
        EXPECT_EQ(gunzipped(packed.body), plain.body) << asking;
    }

    // The compressed answer's weak tag revalidates as the plain one's.
    const std::size_t at = plain.header.find("ETag: ");
    ASSERT_NE(at, std::string::npos);
    // Skips the six characters of "ETag: " and reads to the end of the line, quotes included. A
    // tag "abc" in quotes is thus sent back as W/"abc".
    const std::string tag = plain.header.substr(at + 6, plain.header.find("\r\n", at) - at - 6);
    const RawConnection::Answer same =
        raw(manager, list, "Accept-Encoding: gzip\r\nIf-None-Match: W/" + tag + "\r\n");
    EXPECT_EQ(same.status, 304) << same.header;
    EXPECT_EQ(same.body, "");
}

TEST_P(CompressionTest, AShortAnswerGoesAsItIs) {
    const Manager manager = createManager("corta@correo.example");
    const RawConnection::Answer answer =
        raw(manager, "/api/centros/usuario/" + std::to_string(manager.user),
            "Accept-Encoding: gzip\r\n");
    ASSERT_EQ(answer.status, 200) << answer.header;
    EXPECT_LT(answer.body.size(), smallestCompressedAnswer);
    EXPECT_EQ(answer.header.find("Content-Encoding"), std::string::npos) << answer.header;
    // With exceptions turned off, parse returns a discarded value for text that is not JSON, so
    // this shows that the body came unpacked and whole.
    EXPECT_EQ(nlohmann::json::parse(answer.body, nullptr, false).is_discarded(), false);
}

TEST(AcceptEncoding, TakesGzipWhereTheListDoes) {
    // Names match without regard to case, x-gzip counts as gzip, and a zero weight refuses. In the
    // last row gzip's own entry beats the wildcard, although the wildcard comes first.
    const struct {
        const char* value;
        bool takes;
    } cases[] = {
        {"gzip", true},         {"GZIP", true},         {"x-gzip", true},
        {"br, gzip", true},     {"gzip;q=0.1", true},   {"*", true},
        {"gzip;q=0", false},    {"gzip; q=0.0", false}, {"*;q=0", false},
        {"br, deflate", false}, {"identity", false},    {"", false},
        {"*, gzip;q=0", false},
    };
    for (const auto& [value, takes] : cases) {
        EXPECT_EQ(takesGzip(value), takes) << value;
    }
}

CENTRO_ENGINE_TESTS(CompressionTest);

}  // namespace
