// SPDX-License-Identifier: Apache-2.0
// The kept list answers: the bytes of a kept answer are those of the uncached path, plain,
// compressed and as a 304; another manager's request never finds them; and the cache holds to
// its budget however many distinct lists pass through it.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/http/AnswerCache.h"
#include "server/http/EntityTagStep.h"
#include "tests/server/support/OperationRequests.h"
#include "tests/server/support/RawConnection.h"
#include "tests/server/support/ServerFixture.h"

namespace {

using namespace std::chrono_literals;

// These tests compare whole header blocks and bodies, so they read the server's answers from the
// socket instead of through the API client.
class AnswerCacheTest : public ServerTest {
protected:
    // The manager's GET with these extra header lines, as its bytes came.
    RawConnection::Answer raw(std::int64_t user, const std::string& path,
                              const std::string& extra) {
        RawConnection connection(server->port());
        // extra must be empty or hold whole lines that each end in CRLF, because the last CRLF
        // sent here closes the header block. With an empty extra, the blank line follows
        // Authorization directly.
        EXPECT_TRUE(connection.send("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nidUsuario: " +
                                    std::to_string(user) + "\r\nAuthorization: Bearer " +
                                    api->token(user).value_or("") + "\r\n" + extra + "\r\n"));
        return connection.read(5s);
    }
};

// Gives the tag with its quotes, ready to be sent back in If-None-Match, or an empty string when
// the answer has none. The 6 is the length of "ETag: ", skipped at the front and taken off the
// length again.
std::string tagIn(const RawConnection::Answer& answer) {
    const std::size_t at = answer.header.find("ETag: ");
    if (at == std::string::npos) return {};
    return answer.header.substr(at + 6, answer.header.find("\r\n", at) - at - 6);
}

TEST_P(AnswerCacheTest, AKeptAnswerIsTheUncachedOneByteForByte) {
    const FullCenter full = createFullCenter("guardada@correo.example");
    // A failed check inside a helper does not end the test that called it, so setup failures are
    // caught here.
    ASSERT_FALSE(HasFailure());
    // Enough clients that the list goes compressed to those who ask.
    for (int index = 0; index < 12; ++index) {
        createClient(full.manager, "Cliente" + std::to_string(index), "Apellido");
    }
    std::vector<std::string> paths;
    for (const OperationRequest& row : operationRequests(full)) {
        if (keepsAnswer(*row.operation)) paths.push_back(row.path());
    }
    // Without a lower bound, a table or filter that yielded no paths would let the loops below
    // pass without comparing anything.
    ASSERT_GE(paths.size(), 7u);
    const std::int64_t user = full.manager.user;
    const std::vector<std::string> asking = {"", "Accept-Encoding: gzip\r\n",
                                             "Accept-Encoding: br\r\n"};

    // Each answer twice with the cache on: the second is the kept one.
    struct Seen {
        std::string path;
        std::string extra;
        RawConnection::Answer answer;
    };
    std::vector<Seen> kept;
    // Guards the gzip case: if no answer came compressed, the comparison of compressed bytes would
    // have proved nothing.
    bool someCompressed = false;
    for (const std::string& path : paths) {
        for (const std::string& extra : asking) {
            const RawConnection::Answer first = raw(user, path, extra);
            const RawConnection::Answer second = raw(user, path, extra);
            ASSERT_EQ(first.status, 200) << path << first.body;
            EXPECT_EQ(second.header, first.header) << path << extra;
            EXPECT_EQ(second.body, first.body) << path << extra;
            someCompressed =
                someCompressed || first.header.find("Content-Encoding: gzip") != std::string::npos;
            kept.push_back({path, extra, second});
            // The tag comes from the answer to the same Accept-Encoding, so each form is
            // revalidated with its own tag. Each path therefore adds six entries to kept: three
            // ways of asking, each with its full answer and its 304.
            const RawConnection::Answer unchanged =
                raw(user, path, extra + "If-None-Match: " + tagIn(first) + "\r\n");
            EXPECT_EQ(unchanged.status, 304) << path;
            kept.push_back({path, extra + "If-None-Match: " + tagIn(first) + "\r\n", unchanged});
        }
    }
    EXPECT_TRUE(someCompressed);

    // A budget of 0 turns keeping off. No data is written between the two rounds, so a difference
    // in bytes can only come from the way the answer was made.
    startServer({"--answer-cache-mb", "0"});
    for (const Seen& seen : kept) {
        const RawConnection::Answer uncached = raw(user, seen.path, seen.extra);
        EXPECT_EQ(uncached.status, seen.answer.status) << seen.path << seen.extra;
        EXPECT_EQ(uncached.header, seen.answer.header) << seen.path << seen.extra;
        EXPECT_EQ(uncached.body, seen.answer.body) << seen.path << seen.extra;
    }
}

TEST_P(AnswerCacheTest, AnotherManagerNeverGetsAKeptAnswer) {
    const Manager owner = createManager("propia@correo.example");
    const Manager stranger = createManager("extrana@correo.example");
    createClient(owner, "Ana", "Ruiz");
    const std::string list = "/api/abonados/centro/" + std::to_string(owner.centre);
    const RawConnection::Answer mine = raw(owner.user, list, "");
    ASSERT_EQ(mine.status, 200);
    ASSERT_EQ(raw(owner.user, list, "").body, mine.body);  // kept now
    // The stranger asks plainly, then with the owner's real tag, then with *, which matches any
    // current representation. A lookup made before the access check would show up as a 200 or a
    // 304 instead of the 404.
    for (const std::string& extra : {std::string(), "If-None-Match: " + tagIn(mine) + "\r\n",
                                     std::string("If-None-Match: *\r\n")}) {
        const RawConnection::Answer theirs = raw(stranger.user, list, extra);
        EXPECT_EQ(theirs.status, 404) << extra << theirs.body;
        EXPECT_EQ(theirs.body.find("Ruiz"), std::string::npos);
    }
    // Without its session, the owner's own request gets nothing kept either.
    RawConnection connection(server->port());
    ASSERT_TRUE(connection.send("GET " + list + " HTTP/1.1\r\nHost: 127.0.0.1\r\nidUsuario: " +
                                std::to_string(owner.user) + "\r\nIf-None-Match: *\r\n\r\n"));
    const RawConnection::Answer unsigned_ = connection.read(5s);
    EXPECT_EQ(unsigned_.status, 401);
}

CENTRO_ENGINE_TESTS(AnswerCacheTest);

// The bodies are filler, not real gzip; only their sizes matter. A size of 100,000 gives 12,500
// bytes for the gzip part, and a size below 8 gives none.
std::shared_ptr<const KeptAnswer> answerOf(std::size_t size, const std::string& tag) {
    auto answer = std::make_shared<KeptAnswer>();
    answer->tag = tag;
    answer->plain = std::string(size, 'x');
    answer->gzip = std::string(size / 8, 'z');
    return answer;
}

TEST(AnswerCache, HoldsToItsBudgetHoweverManyListsPassThrough) {
    constexpr std::size_t budget = 1 << 20;
    AnswerCache cache(budget);
    std::size_t most = 0;
    // 2,000 distinct lists of 1 to 100 KB: over a hundred times the budget in all.
    for (int index = 0; index < 2000; ++index) {
        const std::string key = "7 list /api/abonados/centro/" + std::to_string(index);
        // The multiplier scatters the sizes: index 0 gives 1,000 bytes, index 1 gives 8,919 and
        // index 13 gives 3,947. Large and small answers are thus mixed, and one arrival may have
        // to push out several others.
        cache.keep(key, answerOf(1000 + static_cast<std::size_t>(index * 7919 % 100'000), "\"1\""));
        ASSERT_NE(cache.find(key, "\"1\""), nullptr) << "the newest is kept";
        most = std::max(most, cache.bytesHeld());
    }
    EXPECT_LE(most, budget);
    // The lower bound rules out a cache that meets its budget by throwing everything away. Plain
    // and gzip bodies together stay under 114,000 bytes, so evicting only what is needed leaves
    // far more than half.
    EXPECT_GT(cache.bytesHeld(), budget / 2);
    EXPECT_EQ(cache.find("7 list /api/abonados/centro/0", "\"1\""), nullptr) << "the oldest went";
}

TEST(AnswerCache, TheLeastRecentlyUsedGoesFirstAndAnotherTagReplaces) {
    const std::size_t one = answerOf(100'000, "\"1\"")->bytes();
    // Room for three answers, with 400 bytes each to spare for what the cache may count besides
    // the answer itself, but not for a fourth.
    AnswerCache cache(3 * one + 3 * 400);
    cache.keep("a", answerOf(100'000, "\"1\""));
    cache.keep("b", answerOf(100'000, "\"1\""));
    cache.keep("c", answerOf(100'000, "\"1\""));
    ASSERT_NE(cache.find("a", "\"1\""), nullptr);  // a is now the most recent
    // The lookup above changed the order, oldest first, from a, b, c to b, c, a, so making room
    // for d must drop b.
    cache.keep("d", answerOf(100'000, "\"1\""));
    EXPECT_NE(cache.find("a", "\"1\""), nullptr);
    EXPECT_EQ(cache.find("b", "\"1\""), nullptr);
    EXPECT_NE(cache.find("c", "\"1\""), nullptr);
    EXPECT_NE(cache.find("d", "\"1\""), nullptr);

    EXPECT_EQ(cache.find("a", "\"2\""), nullptr) << "kept under another tag";
    // Keeping the same key under a new tag replaces the entry instead of adding one: the count
    // stays at 3 and the old tag no longer finds anything.
    cache.keep("a", answerOf(100'000, "\"2\""));
    EXPECT_EQ(cache.count(), 3u);
    EXPECT_EQ(cache.find("a", "\"1\""), nullptr);
    EXPECT_NE(cache.find("a", "\"2\""), nullptr);

    // One bigger than the whole budget is not kept, and costs the others nothing.
    cache.keep("e", answerOf(400'000, "\"1\""));
    EXPECT_EQ(cache.find("e", "\"1\""), nullptr);
    EXPECT_EQ(cache.count(), 3u);

    AnswerCache off(0);
    off.keep("a", answerOf(10, "\"1\""));
    EXPECT_EQ(off.find("a", "\"1\""), nullptr);
    EXPECT_EQ(off.bytesHeld(), 0u);
}

}  // namespace
