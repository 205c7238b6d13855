// SPDX-License-Identifier: Apache-2.0
// Requests whose body has no length the server can know, sent byte for byte to the real
// process: a Transfer-Encoding that does not end with chunked. Each is refused with 400 and
// the connection closed, so that nothing of its body is read as a request of its own.

#include <gtest/gtest.h>

#include "tests/server/support/RawConnection.h"
#include "tests/server/support/ServerFixture.h"
#include "tests/server/support/Snapshot.h"

namespace {

using namespace std::chrono_literals;

class RequestFramingTest : public ServerTest {};

TEST_P(RequestFramingTest, ATransferEncodingThatDoesNotEndWithChunkedIsRefusedAndCloses) {
    const Manager manager = createManager("marco@correo.example");
    const std::string headers = "Host: 127.0.0.1\r\nContent-Type: application/json\r\nidUsuario: " +
                                std::to_string(manager.user) + "\r\nAuthorization: Bearer " +
                                api->token(manager.user).value_or("") + "\r\n";
    // What follows the header: a whole request that would create a client if it were read.
    const std::string body = Forms::client(manager.centre, "Colado", "Cliente").dump();
    const std::string inner = "POST /api/abonados/crear HTTP/1.1\r\n" + headers +
                              "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;

    const auto rowsBefore = rowCounts(database->location());
    for (const char* coding : {"identity", "gzip", "chunked, identity", "xchunked"}) {
        RawConnection connection(server->port());
        ASSERT_TRUE(connection.send("POST /api/abonados/crear HTTP/1.1\r\n" + headers +
                                    "Transfer-Encoding: " + coding + "\r\n\r\n" + inner));
        const RawConnection::Answer answer = connection.read(5s);
        EXPECT_EQ(answer.status, 400) << coding << "\n" << answer.header;
        const nlohmann::json error = nlohmann::json::parse(answer.body, nullptr, false);
        EXPECT_TRUE(error.is_object() && error.contains("error")) << coding << ": " << answer.body;
        EXPECT_TRUE(answer.closing) << coding;
        EXPECT_TRUE(connection.closedWithin(5s)) << coding;
    }
    EXPECT_EQ(rowCounts(database->location()), rowsBefore);

    // The same request framed as chunked is read and stored.
    char size[16];
    std::snprintf(size, sizeof size, "%zx\r\n", body.size());
    RawConnection connection(server->port());
    ASSERT_TRUE(connection.send("POST /api/abonados/crear HTTP/1.1\r\n" + headers +
                                "Transfer-Encoding: chunked\r\n\r\n" + size + body +
                                "\r\n0\r\n\r\n"));
    EXPECT_EQ(connection.read(5s).status, 200);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, RequestFramingTest, ::testing::Values(Engine::sqlite),
                         EngineName());

}  // namespace
