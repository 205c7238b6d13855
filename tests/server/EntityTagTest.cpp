// SPDX-License-Identifier: Apache-2.0
// The ETags of the reads of the operations table are never stale: around every write of the
// table, each read answered 304 to its tag while nothing changed, and answered afresh, with
// another tag, after the write, whether the write went to the same server or to another one of
// one PostgreSQL database. Another manager's request with the tag gets no 304.

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "model/Operations.h"
#include "server/http/EntityTagStep.h"
#include "tests/server/support/OperationRequests.h"
#include "tests/server/support/ServerFixture.h"
#include "tests/server/support/TwoServerFixture.h"

namespace {

bool isWrite(const Operation& operation) {
    return operation.method != HttpMethod::get && operation.userHeader == UserHeader::actor &&
           &operation != &api::logout;
}

httplib::Headers revalidating(const ApiClient& api, std::int64_t user, const std::string& tag) {
    httplib::Headers headers = api.headersFor(user);
    headers.emplace("If-None-Match", tag);
    return headers;
}

struct Read {
    std::string tag;
    std::string text;
};

// Every read of the table as the manager sends it: the answer and its tag, by path.
std::map<std::string, Read> readAll(ApiClient& api, const std::vector<OperationRequest>& rows) {
    std::map<std::string, Read> reads;
    for (const OperationRequest& row : rows) {
        if (row.operation->method != HttpMethod::get) continue;
        const ApiAnswer answer = api.get(row.path(), row.user);
        EXPECT_EQ(answer.status, 200) << row.path() << ": " << answer.text;
        EXPECT_FALSE(answer.header("ETag").empty()) << row.path();
        reads[row.path()] = {answer.header("ETag"), answer.text};
    }
    return reads;
}

// How many reads answer 304 to the tags of `reads`; the others must answer 200.
int unchangedOf(ApiClient& api, std::int64_t user, const std::map<std::string, Read>& reads) {
    int unchanged = 0;
    for (const auto& [path, read] : reads) {
        const ApiAnswer answer = api.send("GET", path, "", revalidating(api, user, read.tag));
        if (answer.status == 304) {
            ++unchanged;
            EXPECT_EQ(answer.text, "") << path;
            EXPECT_EQ(answer.header("ETag"), read.tag) << path;
        } else {
            EXPECT_EQ(answer.status, 200) << path << ": " << answer.text;
            EXPECT_NE(answer.header("ETag"), read.tag) << path;
        }
    }
    return unchanged;
}

// A number of a body, sent as a number or as its decimal text.
std::int64_t numberOf(const nlohmann::json& value) {
    return value.is_string() ? std::stoll(value.get<std::string>()) : value.get<std::int64_t>();
}

// The reads of the table, and those of the month a write names in its body when it is not
// theirs (a payment's).
std::vector<OperationRequest> readsAround(const std::vector<OperationRequest>& rows,
                                          const OperationRequest& write) {
    std::vector<OperationRequest> reads;
    for (const OperationRequest& row : rows) {
        if (row.operation->method != HttpMethod::get) continue;
        reads.push_back(row);
        if (row.pieces.size() == 3 && write.body.is_object() && write.body.contains("mes")) {
            OperationRequest ofMonth = row;
            ofMonth.pieces[1] = numberOf(write.body.at("mes"));
            ofMonth.pieces[2] = numberOf(write.body.at("anio"));
            if (ofMonth.pieces != row.pieces) reads.push_back(ofMonth);
        }
    }
    return reads;
}

void noWriteGoesUnseen(ApiClient& api, ApiClient& writer,
                       const std::function<FullCenter(const std::string&)>& makeCentre,
                       const Manager& stranger) {
    int tried = 0;
    for (const Operation* operation : api::all) {
        if (!isWrite(*operation)) continue;
        SCOPED_TRACE(operation->name);
        ++tried;
        const FullCenter full = makeCentre(std::string(operation->name) + "@correo.example");
        ASSERT_FALSE(::testing::Test::HasFailure());
        const std::vector<OperationRequest> rows = operationRequests(full);
        const auto row = std::ranges::find(rows, operation, &OperationRequest::operation);
        ASSERT_NE(row, rows.end());
        const std::vector<OperationRequest> reads = readsAround(rows, *row);
        const std::int64_t user = full.manager.user;
        const std::map<std::string, Read> before = readAll(api, reads);
        ASSERT_GE(before.size(), 5u);
        EXPECT_EQ(unchangedOf(api, user, before), static_cast<int>(before.size()));
        for (const auto& [path, read] : before) {
            const ApiAnswer answer =
                api.send("GET", path, "", revalidating(api, stranger.user, read.tag));
            EXPECT_EQ(answer.status, 404) << path << ": " << answer.text;
        }

        const ApiAnswer written =
            writer.send(std::string(methodName(operation->method)), row->path(), row->bodyText(),
                        writer.headersFor(user));
        if (operation == &api::createCenters) {
            // Refused (the manager has a centre): nothing changed, every tag still holds.
            EXPECT_EQ(written.status, 409) << written.text;
            EXPECT_EQ(unchangedOf(api, user, before), static_cast<int>(before.size()));
            continue;
        }
        ASSERT_EQ(written.status, 200) << written.text;
        EXPECT_EQ(unchangedOf(api, user, before), 0);
        const std::map<std::string, Read> after = readAll(api, reads);
        bool shown = false;
        for (const auto& [path, read] : after) shown = shown || read.text != before.at(path).text;
        EXPECT_TRUE(shown) << "no read shows the write";
        EXPECT_EQ(unchangedOf(api, user, after), static_cast<int>(after.size()));
    }
    EXPECT_GE(tried, 10);
}

class EntityTagTest : public ServerTest {};

TEST_P(EntityTagTest, EveryWriteIsSeenBehindTheTagsOfTheReads) {
    const Manager stranger = createManager("ajeno@correo.example");
    noWriteGoesUnseen(
        *api, *api, [this](const std::string& email) { return createFullCenter(email); }, stranger);
}

TEST_P(EntityTagTest, TagsMatchAsTheHeaderListsThem) {
    const std::string tag = "\"4-202406:/api/abonados/centro/3\"";
    const struct {
        const char* ifNoneMatch;
        bool names;
    } cases[] = {
        {"\"4-202406:/api/abonados/centro/3\"", true},
        {"W/\"4-202406:/api/abonados/centro/3\"", true},
        {"\"x\", \"4-202406:/api/abonados/centro/3\"", true},
        {"*", true},
        {"\"5-202406:/api/abonados/centro/3\"", false},
        {"\"4-202406:/api/abonados/centro/33\"", false},
        {"", false},
        {" , ", false},
    };
    for (const auto& [ifNoneMatch, names] : cases) {
        EXPECT_EQ(namesTag(ifNoneMatch, tag), names) << ifNoneMatch;
    }
}

CENTRO_ENGINE_TESTS(EntityTagTest);

class EntityTagBetweenServersTest : public TwoServerTest {};

TEST_P(EntityTagBetweenServersTest, AWriteOnTheOtherServerIsSeenBehindTheTags) {
    const Manager stranger = createManager("ajeno@correo.example");
    ApiClient other = secondApi();
    noWriteGoesUnseen(
        *api, other, [this](const std::string& email) { return createFullCenter(email); },
        stranger);
}

CENTRO_TWO_SERVER_TESTS(EntityTagBetweenServersTest);

}  // namespace
