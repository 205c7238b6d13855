// SPDX-License-Identifier: Apache-2.0
// Every write lands once: the Idempotency-Key the frame sends, the one resend of a write whose
// answer was lost, and the keys a form's saves keep (services/SaveKeys.h), against the loopback
// backend. Each test has a backend of its own, so its first request opens a fresh connection
// (libcurl resends by itself only on a kept-alive one that closes silently).

#include <gmock/gmock.h>

#include <chrono>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/Operations.h"
#include "services/PaymentsService.h"
#include "services/RequestTimeout.h"
#include "services/SaveKeys.h"
#include "tests/services/OperationCases.h"
#include "tests/services/ServiceTestSupport.h"

namespace {

using std::chrono::milliseconds;

// The writes that carry no key: their answers hold session tokens the backend must not keep.
TEST(IdempotencyKey, EveryWriteTakesOneButTheAccountOperationsAndLogout) {
    const std::set<std::string_view> unkeyedWrites = {"login", "createCredentials", "createUser",
                                                      "logout"};
    for (const Operation* operation : api::all) {
        const bool write = operation->method != HttpMethod::get;
        EXPECT_EQ(takesIdempotencyKey(*operation),
                  write && !unkeyedWrites.contains(operation->name))
            << operation->name;
    }
}

// How an answer gets lost before any status arrives.
struct LostAnswer {
    const char* name;
    void (*script)(TestBackend::Script&);
};

const LostAnswer lostAnswers[] = {
    {"Closed", [](TestBackend::Script& script) { script.closeWithoutAnswer(); }},
    {"TimedOut", [](TestBackend::Script& script) { script.neverAnswer(); }},
};

class LostAnswerTest : public ServiceTest,
                       public ::testing::WithParamInterface<std::tuple<std::size_t, std::size_t>> {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        setStandardRequestTimeout(milliseconds(300));
        const OperationCase* found = caseOf(entry);
        ASSERT_NE(found, nullptr) << entry.name << " has no case";
        operation = *found;
    }
    void TearDown() override { setStandardRequestTimeout(std::chrono::seconds(30)); }

    TestBackend::Script script() { return backend.on(method, operation.path); }

    const Operation& entry = *api::all.at(std::get<0>(GetParam()));
    const LostAnswer& lost = lostAnswers[std::get<1>(GetParam())];
    const std::string method{methodName(entry.method)};
    OperationCase operation;
};

// A keyed write is sent once more, with the same key and body, and takes the second answer; any
// other operation (the reads, the account operations) is sent once and fails.
TEST_P(LostAnswerTest, AKeyedWriteIsResentOnceWithItsKey) {
    TestBackend::Script answers = script();
    lost.script(answers);
    answers.thenReply(200, operation.goodAnswer);
    const bool keyed = takesIdempotencyKey(entry);
    operation.run(keyed ? Expected::success : Expected::failure);

    const std::vector<RecordedRequest> requests = backend.requests();
    ASSERT_EQ(requests.size(), keyed ? 2u : 1u);
    if (!keyed) {
        EXPECT_EQ(requests[0].header("Idempotency-Key"), std::nullopt);
        return;
    }
    const std::optional<std::string> key = requests[0].header("Idempotency-Key");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->size(), 36u);
    EXPECT_EQ(requests[1].header("Idempotency-Key"), key);
    EXPECT_EQ(requests[1].path, requests[0].path);
    EXPECT_EQ(requests[1].body, requests[0].body);
}

// Lost twice: a keyed write fails after its one resend.
TEST_P(LostAnswerTest, LostTwiceTheWriteFailsAfterItsOneResend) {
    TestBackend::Script answers = script();
    lost.script(answers);
    answers.thenReply(200);
    lost.script(answers);  // in place of that 200
    answers.thenReply(200, operation.goodAnswer);
    operation.run(Expected::failure);
    EXPECT_EQ(backend.requests().size(), takesIdempotencyKey(entry) ? 2u : 1u);
}

std::string cellName(const ::testing::TestParamInfo<std::tuple<std::size_t, std::size_t>>& info) {
    return std::string(api::all.at(std::get<0>(info.param))->name) + "_" +
           lostAnswers[std::get<1>(info.param)].name;
}

INSTANTIATE_TEST_SUITE_P(AllOperations, LostAnswerTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, api::all.size()),
                                            ::testing::Range<std::size_t>(0,
                                                                          std::size(lostAnswers))),
                         cellName);

class AnsweredWriteTest : public ServiceTest, public ::testing::WithParamInterface<std::size_t> {};

// An answer with a status, whatever it is, is the answer: nothing is sent again.
TEST_P(AnsweredWriteTest, AnAnswerWithAStatusIsNotResent) {
    const Operation& entry = *api::all.at(GetParam());
    const OperationCase* operation = caseOf(entry);
    ASSERT_NE(operation, nullptr) << entry.name << " has no case";
    for (const int status : {500, 404}) {
        SCOPED_TRACE(status);
        backend.on(std::string(methodName(entry.method)), operation->path)
            .reply(status)
            .thenReply(200, operation->goodAnswer);
        operation->run(Expected::failure);
    }
    EXPECT_EQ(backend.requests().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(AllOperations, AnsweredWriteTest,
                         ::testing::Range<std::size_t>(0, api::all.size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(api::all.at(info.param)->name);
                         });

class SaveKeysTest : public ServiceTest {
protected:
    // Registers the payment of client 12 for this month of 2019 and gives the key it carried.
    std::string keyOfPayment(std::int64_t month) {
        ClientRef client = sampleClient();
        client->idAbonado = 12;
        const std::size_t before = backend.requests().size();
        EXPECT_TRUE(
            PaymentsService::createPayment(UserId(7), Payment::make(0, client, month, 2019)));
        const std::vector<RecordedRequest> requests = backend.requests();
        EXPECT_EQ(requests.size(), before + 1);
        return requests.back().header("Idempotency-Key").value_or("");
    }
    // Voids payment `id` and gives the key it carried.
    std::string keyOfVoid(std::int64_t id) {
        EXPECT_TRUE(
            PaymentsService::voidPayment(UserId(7), Payment::make(id, sampleClient(), 3, 2019)));
        return backend.requests().back().header("Idempotency-Key").value_or("");
    }
    void SetUp() override {
        ServiceTest::SetUp();
        backend.on("POST", "/api/pagos/crear").reply(200);
        backend.on("DELETE", "/api/pagos/5").reply(200);
        backend.on("DELETE", "/api/pagos/6").reply(200);
    }
};

// The same form saved again sends the same key; a changed one a new key, kept in turn.
TEST_F(SaveKeysTest, AnUnchangedSaveKeepsItsKeyAChangedOneGetsANewOne) {
    SaveKeys keys;
    const SaveKeys::InUse keyed(keys);
    const std::string first = keyOfPayment(3);
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(keyOfPayment(3), first);
    const std::string changed = keyOfPayment(4);
    EXPECT_NE(changed, first);
    EXPECT_EQ(keyOfPayment(4), changed);
    EXPECT_NE(keyOfPayment(3), first);  // changed back: a save of its own
}

// Each write of one save has its own key: another operation or another record's path.
TEST_F(SaveKeysTest, EachWriteOfASaveHasItsOwnKey) {
    SaveKeys keys;
    const SaveKeys::InUse keyed(keys);
    const std::string payment = keyOfPayment(3);
    const std::string voidOf5 = keyOfVoid(5);
    const std::string voidOf6 = keyOfVoid(6);
    EXPECT_EQ(std::set<std::string>({payment, voidOf5, voidOf6}).size(), 3u);
    EXPECT_EQ(keyOfVoid(5), voidOf5);
    EXPECT_EQ(keyOfPayment(3), payment);
}

// Another form's keys, or none in use, are not this form's keys.
TEST_F(SaveKeysTest, KeysBelongToTheirFormAndOnlyWhileInUse) {
    SaveKeys form;
    std::string ofForm;
    {
        const SaveKeys::InUse keyed(form);
        ofForm = keyOfPayment(3);
        {
            SaveKeys other;
            const SaveKeys::InUse nested(other);
            EXPECT_NE(keyOfPayment(3), ofForm);
        }
        EXPECT_EQ(keyOfPayment(3), ofForm);
    }
    const std::string alone = keyOfPayment(3);
    EXPECT_NE(alone, ofForm);
    EXPECT_NE(keyOfPayment(3), alone);
}

}  // namespace
