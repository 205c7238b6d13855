// SPDX-License-Identifier: Apache-2.0
// The frame revalidates the signed-in manager's reads against the loopback backend: the second
// load of a list names the first answer's ETag and reads the same records from a 304; a
// compressed answer reads as a plain one; signing out drops what is kept, and another user
// never gets it.

#include <gmock/gmock.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "model/StoredSession.h"
#include "services/ClientsService.h"
#include "services/CredentialsService.h"
#include "services/KeptAnswers.h"
#include "tests/services/ServiceTestSupport.h"
#include "tests/support/ScratchConfigHome.h"

namespace {

const std::string list = "/api/abonados/centro/3";
const std::string tag = "\"4-20270103:/api/abonados/centro/3\"";

std::string gzipped(const std::string& bytes) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::vector<std::string> surnamesOf(const Loaded<std::vector<ClientRef>>& loaded) {
    std::vector<std::string> surnames;
    if (loaded) {
        for (const ClientRef& client : *loaded) surnames.push_back(client->apellidos);
    }
    return surnames;
}

class RevalidationTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        KeptAnswers::dropAll();
        signIn(7, "sesion-de-ana");
    }
    void TearDown() override { KeptAnswers::dropAll(); }

    static void signIn(std::int64_t user, const std::string& token) {
        CredentialsRef session = Credentials::make(user, "ana@example.com", "clave");
        session->token = token;
        StoredSession::write(*session);
    }

    // The list's first answer with its tag, then 304s to it.
    void scriptTaggedList(const std::string& body) {
        backend.on("GET", list)
            .reply(200, body)
            .header("ETag", tag)
            .thenReply(304)
            .header("ETag", tag);
    }

    static Loaded<std::vector<ClientRef>> load(std::int64_t user = 7) {
        return ClientsService::getClientsCenter(CenterId(3), UserId(user));
    }

    ScratchConfigHome configHome;
    const std::string body =
        Json::array({clientJson(1, "Ruiz"), clientJson(2, "Álvarez"), clientJson(3, "Núñez")})
            .dump(2);
};

TEST_F(RevalidationTest, TheSecondLoadReadsTheSameRecordsFromA304) {
    scriptTaggedList(body);
    const auto first = load();
    const auto second = load();
    ASSERT_TRUE(second) << second.status();
    EXPECT_THAT(surnamesOf(second), ::testing::ElementsAre("Ruiz", "Álvarez", "Núñez"));
    EXPECT_EQ(surnamesOf(second), surnamesOf(first));
    EXPECT_NE(second->front(), first->front()) << "records of their own, read afresh";

    const auto requests = backend.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].header("If-None-Match"), std::nullopt);
    EXPECT_THAT(requests[1].headerNames(),
                ::testing::ElementsAre("Host", "Content-Type", "idUsuario", "Authorization",
                                       "Accept-Encoding", "If-None-Match"));
    EXPECT_EQ(requests[1].header("If-None-Match"), tag);
    for (const RecordedRequest& request : requests) {
        EXPECT_EQ(request.header("Accept-Encoding"), "gzip");
    }
}

TEST_F(RevalidationTest, AChangedListReplacesTheKeptOne) {
    const std::string newer = "\"5-20270103:/api/abonados/centro/3\"";
    backend.on("GET", list)
        .reply(200, body)
        .header("ETag", tag)
        .thenReply(200, Json::array({clientJson(9, "Vega")}).dump())
        .header("ETag", newer)
        .thenReply(304)
        .header("ETag", newer);
    load();
    EXPECT_THAT(surnamesOf(load()), ::testing::ElementsAre("Vega"));
    EXPECT_THAT(surnamesOf(load()), ::testing::ElementsAre("Vega"));
    const auto requests = backend.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].header("If-None-Match"), tag);
    EXPECT_EQ(requests[2].header("If-None-Match"), newer);
}

TEST_F(RevalidationTest, ACompressedAnswerReadsAsThePlainOne) {
    backend.on("GET", list).reply(200, gzipped(body)).header("Content-Encoding", "gzip");
    EXPECT_THAT(surnamesOf(load()), ::testing::ElementsAre("Ruiz", "Álvarez", "Núñez"));
}

TEST_F(RevalidationTest, AnAnswerWithoutTagIsNotKept) {
    backend.on("GET", list).reply(200, body);
    load();
    load();
    EXPECT_EQ(backend.requests().at(1).header("If-None-Match"), std::nullopt);
    EXPECT_EQ(KeptAnswers::count(), 0u);
}

TEST_F(RevalidationTest, SigningOutDropsTheKeptAnswers) {
    scriptTaggedList(body);
    backend.on("POST", "/api/credenciales/logout").reply(200, "{}");
    ASSERT_TRUE(load());
    ASSERT_EQ(KeptAnswers::count(), 1u);
    EXPECT_TRUE(CredentialsService::logout(UserId(7)));
    EXPECT_EQ(KeptAnswers::count(), 0u);
    // Signed in again with the same session: the list is asked for afresh, and a 304 to a tag
    // it did not name gives nothing.
    const auto again = load();
    const auto requests = backend.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].header("If-None-Match"), std::nullopt);
    EXPECT_FALSE(again);
    EXPECT_EQ(again.status(), 304);
}

TEST_F(RevalidationTest, AnotherUserNeverGetsThem) {
    // Another manager on this machine, and the same manager in another session.
    for (const auto& [user, token] :
         {std::pair<std::int64_t, std::string>{8, "sesion-de-luis"}, {7, "otra-sesion-de-ana"}}) {
        signIn(7, "sesion-de-ana");
        scriptTaggedList(body);
        ASSERT_TRUE(load(7));
        ASSERT_EQ(KeptAnswers::count(), 1u);
        signIn(user, token);
        const auto theirs = load(user);
        EXPECT_FALSE(theirs) << user;
        EXPECT_EQ(theirs.status(), 304);
        EXPECT_EQ(backend.requests().back().header("If-None-Match"), std::nullopt) << token;
    }
}

}  // namespace
