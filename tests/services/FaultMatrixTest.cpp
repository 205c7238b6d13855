// SPDX-License-Identifier: Apache-2.0
// The fault matrix: every operation of the operations table against every way the backend can
// fail. In each cell the operation gives the result it must (its failure result, or its success
// where it does not read the body), prints one "JSON Error " line for each 200 body that is not
// JSON and that it reads and nothing else, takes no longer than its timeout and a second, and
// leaves the frame ready: the same operation answered well right after succeeds. A keyed write
// whose answer was lost is sent once more (tests/services/WriteOnceTest.cpp), so it may take
// twice its timeout and a second.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "model/Operations.h"
#include "services/RequestTimeout.h"
#include "services/SaveKeys.h"
#include "tests/services/OperationCases.h"
#include "tests/services/ServiceTestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Short enough to keep the matrix quick, longer than the drip's one second between bytes.
constexpr milliseconds shortTimeout{1200};
// Room for 50 MB to cross loopback in a sanitizer build on a busy machine.
constexpr milliseconds hugeBodyTimeout{10000};

// What reaches the operation.
enum class Outcome {
    noAnswer,    // no complete HTTP answer, or a status other than 200
    notJson,     // status 200 with a body that is not JSON
    otherShape,  // status 200 with JSON of a shape no operation reads
};

struct Fault {
    std::string name;
    Outcome outcome;
    // Scripts the backend's answer to the operation with this body.
    std::function<void(TestBackend::Script, const std::string& body)> answer;
    // The bodies tried one after the other; none: the operation's good answer.
    std::vector<std::string> bodies = {};
    milliseconds timeout = shortTimeout;
    bool refused = false;  // nothing listens at the backend's address
};

// The faults in which no whole answer arrives, after which a keyed write is sent once more: such
// a write may take its timeout twice.
bool answerLost(const Fault& fault) {
    return fault.outcome == Outcome::noAnswer && fault.name.rfind("Status", 0) != 0;
}

// JSON that no operation reads: an object with one member, a text of 50 MB.
std::string fiftyMegabytes() { return "{\"relleno\": \"" + std::string(50 << 20, 'x') + "\"}"; }

std::vector<Fault> faults() {
    const auto replyWith = [](int status) {
        return [status](TestBackend::Script script, const std::string& body) {
            script.reply(status, body);
        };
    };
    std::vector<Fault> all = {
        {"ConnectionRefused", Outcome::noAnswer, replyWith(200), {}, shortTimeout, true},
        {"ClosedWithoutAnswer", Outcome::noAnswer,
         [](TestBackend::Script script, const std::string&) { script.closeWithoutAnswer(); }},
        {"ResetHalfwayThroughTheBody", Outcome::noAnswer,
         [](TestBackend::Script script, const std::string& body) {
             script.reply(200, body + std::string(64 << 10, ' ')).resetHalfway();
         }},
        {"NoAnswer", Outcome::noAnswer,
         [](TestBackend::Script script, const std::string&) { script.neverAnswer(); }},
    };
    for (int status : {201, 204, 400, 401, 404, 500})
        all.push_back({"Status" + std::to_string(status), Outcome::noAnswer, replyWith(status)});
    all.push_back({"NotJson",
                   Outcome::notJson,
                   replyWith(200),
                   {"", "not JSON at all", "[1, 2", "[{\"idEquipamiento\": 1,",
                    "{\"a\": 1} trailing", "<html><body>502 Bad Gateway</body></html>"}});
    all.push_back({"JsonOfTheWrongShape",
                   Outcome::otherShape,
                   replyWith(200),
                   {"42", "null", "\"texto\"", "{}", "[{}]", R"({"idAbonado": "57"})"}});
    all.push_back({"FiftyMegabytes",
                   Outcome::otherShape,
                   [](TestBackend::Script script, const std::string&) {
                       script.reply(200, fiftyMegabytes());
                   },
                   {},
                   hugeBodyTimeout});
    all.push_back({"DripsPastTheTimeout", Outcome::noAnswer,
                   [](TestBackend::Script script, const std::string& body) {
                       // At one byte a second this answer would take ten seconds or more.
                       script.reply(200, body + std::string(10, ' ')).drip(std::chrono::seconds(1));
                   }});
    return all;
}

const std::vector<Fault>& allFaults() {
    static const std::vector<Fault> all = faults();
    return all;
}

// A loopback port bound by nobody's listening socket: connections to it are refused. It stays
// bound while the object lives, so no other test can start listening there meanwhile.
class RefusingPort {
public:
    RefusingPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        port_ = ntohs(address.sin_port);
    }
    ~RefusingPort() { ::close(socket_); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int socket_;
    int port_ = 0;
};

class FaultMatrix : public ServiceTest,
                    public ::testing::WithParamInterface<std::tuple<std::size_t, std::size_t>> {
protected:
    void TearDown() override { setStandardRequestTimeout(std::chrono::seconds(30)); }

    // Calls the operation expecting `expected` and checks the "JSON Error " lines and the time.
    void call(const OperationCase& operation, Expected expected, int jsonErrors,
              milliseconds timeout) {
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(jsonErrorLines([&] { operation.run(expected); }), jsonErrors);
        EXPECT_LE(Clock::now() - start, timeout + std::chrono::seconds(1));
    }

    const Operation& entry = *api::all.at(std::get<0>(GetParam()));
    const Fault& fault = allFaults().at(std::get<1>(GetParam()));
};

TEST_P(FaultMatrix, GivesItsResultInTimeAndLeavesTheFrameReady) {
    const OperationCase* operation = caseOf(entry);
    ASSERT_NE(operation, nullptr) << entry.name << " has no case";
    const std::string method(methodName(entry.method));

    // A 200 answer counts as success when the operation does not read its body.
    Expected expected = Expected::failure;
    int jsonErrors = 0;
    if (fault.outcome != Outcome::noAnswer && !operation->readsBody) {
        expected = Expected::success;
    } else if (fault.outcome == Outcome::notJson) {
        expected = Expected::notJson;
        jsonErrors = 1;
    }

    setStandardRequestTimeout(fault.timeout);
    const milliseconds allowed =
        takesIdempotencyKey(entry) && answerLost(fault) ? 2 * fault.timeout : fault.timeout;
    std::vector<std::string> bodies = fault.bodies;
    if (bodies.empty()) bodies.push_back(operation->goodAnswer);
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body.substr(0, 80));
        fault.answer(backend.on(method, operation->path), body);
        if (fault.refused) {
            const RefusingPort nobody;
            ::setenv("CENTRO_BACKEND_URL", nobody.url().c_str(), 1);
            call(*operation, expected, jsonErrors, allowed);
            backend.useAsBackend();
        } else {
            call(*operation, expected, jsonErrors, allowed);
        }
    }

    backend.on(method, operation->path).reply(200, operation->goodAnswer);
    call(*operation, Expected::success, 0, fault.timeout);
}

std::string cellName(const ::testing::TestParamInfo<std::tuple<std::size_t, std::size_t>>& info) {
    return std::string(api::all.at(std::get<0>(info.param))->name) + "_" +
           allFaults().at(std::get<1>(info.param)).name;
}

INSTANTIATE_TEST_SUITE_P(AllOperations, FaultMatrix,
                         ::testing::Combine(::testing::Range<std::size_t>(0, api::all.size()),
                                            ::testing::Range<std::size_t>(0, allFaults().size())),
                         cellName);

}  // namespace
