// SPDX-License-Identifier: Apache-2.0
// Every operation of the operations table, run against the loopback backend: the request it
// sends (method, path, headers in order, body), and a body of the very members, of the very JSON
// types, of the good request the server tests send (tests/server/support/OperationRequests.cpp).
// An operation of the table without its case in tests/services/OperationCases.cpp fails. How
// each one fails is the fault matrix's.

#include <gmock/gmock.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "model/Operations.h"
#include "model/StoredSession.h"
#include "services/SaveKeys.h"
#include "tests/server/support/OperationRequests.h"
#include "tests/services/OperationCases.h"
#include "tests/services/ServiceTestSupport.h"
#include "tests/support/ScratchConfigHome.h"

namespace {

TEST(OperationCases, EveryCaseIsAnOperationOfTheTable) {
    for (const auto& [name, operation] : operationCases()) {
        EXPECT_TRUE(std::ranges::any_of(api::all, [&name = name](const Operation* o) {
            return o->name == name;
        })) << name;
    }
}

class OperationTest : public ServiceTest, public ::testing::WithParamInterface<std::size_t> {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        const OperationCase* found = caseOf(entry);
        ASSERT_NE(found, nullptr) << entry.name << " has no case";
        operation = *found;
    }

    // Runs the operation answered with its good answer and checks the one request it sent:
    // `authorization` is the Authorization header it must carry after the others, if any.
    void expectItsRequest(const std::optional<std::string>& authorization) {
        EXPECT_TRUE(entry.match(operation.path)) << operation.path << " is not " << entry.path;
        EXPECT_EQ(operation.idUsuario.has_value(), entry.userHeader != UserHeader::none);
        backend.on(method, operation.path).reply(200, operation.goodAnswer);
        const std::string body = operation.run(Expected::success);

        const std::vector<RecordedRequest> requests = backend.requests();
        ASSERT_EQ(requests.size(), 1u);
        const RecordedRequest& request = requests[0];
        EXPECT_EQ(request.method, method);
        EXPECT_EQ(request.path, operation.path);
        // Host is HTTP's own; Content-Length comes with a body. Nothing else may be sent.
        std::vector<std::string> expectedHeaders = {"Host", "Content-Type"};
        if (operation.idUsuario) expectedHeaders.push_back("idUsuario");
        if (authorization) expectedHeaders.push_back("Authorization");
        if (takesIdempotencyKey(entry)) expectedHeaders.push_back("Idempotency-Key");
        // The manager's reads take a compressed answer (and revalidate a kept one).
        if (request.method == "GET" && !entry.account())
            expectedHeaders.push_back("Accept-Encoding");
        if (request.method != "GET") expectedHeaders.push_back("Content-Length");
        EXPECT_EQ(request.headerNames(), expectedHeaders);
        EXPECT_EQ(request.header("Content-Type"), "application/json");
        EXPECT_EQ(
            request.header("idUsuario"),
            operation.idUsuario ? std::optional<std::string>(*operation.idUsuario) : std::nullopt);
        EXPECT_EQ(request.header("Authorization"), authorization);
        if (request.method == "GET" && !entry.account()) {
            EXPECT_EQ(request.header("Accept-Encoding"), "gzip");
        }
        // A random UUID: 36 characters, hexadecimal digits in five groups, version 4.
        if (takesIdempotencyKey(entry)) {
            EXPECT_THAT(request.header("Idempotency-Key").value_or(""),
                        ::testing::MatchesRegex(
                            "[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
        }
        EXPECT_EQ(request.body, body);
        if (request.method == "POST" || request.method == "PUT") {
            // One JSON object, one member per line.
            EXPECT_TRUE(Json::parse(request.body).is_object());
            if (request.body != "{}") {
                EXPECT_THAT(request.body, ::testing::StartsWith("{\n    \""));
            }
        }
        EXPECT_EQ(membersOf(request.body), membersOf(serverTestsRequest().bodyText()));
    }

    // The names and JSON types of a body's members; "" for none.
    static std::string membersOf(const std::string& body) {
        if (body.empty()) return "";
        const nlohmann::json json = nlohmann::json::parse(body);
        std::string members;
        for (const auto& [key, value] : json.items())
            members += key + ": " + value.type_name() + "\n";
        return members;
    }

    // The server tests' good request of the operation.
    OperationRequest serverTestsRequest() const {
        const std::vector<OperationRequest> all = operationRequests(FullCenter{});
        const auto found = std::ranges::find(all, &entry, &OperationRequest::operation);
        if (found != all.end()) return *found;
        OperationRequest none;  // operationRequests has failed the test already
        none.operation = &entry;
        return none;
    }

    ScratchConfigHome configHome;  // the stored session of this test alone
    const Operation& entry = *api::all.at(GetParam());
    const std::string method{methodName(entry.method)};
    OperationCase operation;
};

// Without a stored token (a backend that gave none), requests are as they were before sessions.
TEST_P(OperationTest, SendsItsMethodPathHeadersAndBody) { expectItsRequest(std::nullopt); }

// With one, every operation of a signed-in manager carries it last; the account operations never.
TEST_P(OperationTest, WithAStoredSessionTheManagersOperationsCarryItAfterTheOtherHeaders) {
    CredentialsRef session = Credentials::make(7, "ana@example.com", "clave");
    session->token = "c2Vzc2lvbi10b2tlbi1vZi1hbmE";
    StoredSession::write(*session);
    expectItsRequest(entry.account() ? std::nullopt
                                     : std::optional<std::string>("Bearer " + session->token));
}

std::string operationName(const ::testing::TestParamInfo<std::size_t>& info) {
    return std::string(api::all.at(info.param)->name);
}

INSTANTIATE_TEST_SUITE_P(AllOperations, OperationTest,
                         ::testing::Range<std::size_t>(0, api::all.size()), operationName);

}  // namespace
