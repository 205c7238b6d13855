// SPDX-License-Identifier: Apache-2.0
#include "platform/HttpSession.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <thread>

namespace {

// A TLS server on 127.0.0.1 with a fresh self-signed certificate naming only that address.
class SelfSignedServer {
public:
    // When openssl fails, the constructor stops early: generated stays false, server stays null,
    // port stays 0 and no thread runs, so a test has to check generated before it builds a URL
    // from port.
    SelfSignedServer() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "centro-tls.XXXXXX").string();
        // mkdtemp writes the chosen letters over the six X's in place, so it needs a named,
        // writable string.
        folder = ::mkdtemp(pattern.data());
        const std::string command =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
            "-subj /CN=centro-test -addext subjectAltName=IP:127.0.0.1 -keyout '" +
            key().string() + "' -out '" + certificate().string() + "' >/dev/null 2>&1";
        generated = std::system(command.c_str()) == 0;
        if (!generated) return;
        server = std::make_unique<httplib::SSLServer>(certificate().c_str(), key().c_str());
        server->Get("/secure", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("secret answer", "application/json");
        });
        server->set_keep_alive_max_count(1);  // no idle connection for stop() to wait out
        // The port is bound before the thread starts, so port is already set when the constructor
        // returns and the listener thread has no part in choosing it.
        port = server->bind_to_any_port("127.0.0.1");
        listener = std::thread([this] { server->listen_after_bind(); });
    }

    ~SelfSignedServer() {
        if (server) {
            // Every test connects at least once, so the accept loop is running by now.
            server->stop();
            // stop() makes listen_after_bind() return, which lets the join finish. A std::thread
            // destroyed while still joinable would end the whole test program.
            listener.join();
        }
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path certificate() const { return folder / "certificate.pem"; }
    std::filesystem::path key() const { return folder / "key.pem"; }

    std::filesystem::path folder;
    bool generated = false;
    std::unique_ptr<httplib::SSLServer> server;
    int port = 0;
    std::thread listener;
};

// Turns the callback of start() into a return value. get() blocks until the promise is set, so the
// callback has to run on another thread or before start() returns; the wait also keeps the
// captured promise alive until then.
std::optional<HttpResponse> fetch(const std::string& url) {
    std::promise<std::optional<HttpResponse>> promise;
    auto future = promise.get_future();
    HttpRequest request;
    request.url = url;
    HttpSession::shared().start(request, [&](std::optional<HttpResponse> response) {
        promise.set_value(std::move(response));
    });
    return future.get();
}

TEST(HttpSessionTls, PeersAreVerifiedAndTheExtraCaBundleIsTrusted) {
    SelfSignedServer server;
    ASSERT_TRUE(server.generated) << "openssl could not make a test certificate";
    const std::string byAddress = "https://127.0.0.1:" + std::to_string(server.port) + "/secure";
    const std::string byName = "https://localhost:" + std::to_string(server.port) + "/secure";

    ::unsetenv("CENTRO_BACKEND_CA");
    EXPECT_FALSE(fetch(byAddress)) << "a certificate no trusted CA signed is refused";

    ::setenv("CENTRO_BACKEND_CA", server.certificate().c_str(), 1);
    // The URL is the one refused above and just the variable has changed, so the bundle alone
    // explains the success. The shared session has to notice the change between two requests.
    std::optional<HttpResponse> trusted = fetch(byAddress);
    ASSERT_TRUE(trusted);
    EXPECT_EQ(trusted->status, 200);
    EXPECT_EQ(trusted->body, "secret answer");

    // The bundle is still set here, so the signature is accepted and the host name is the one
    // thing left to refuse.
    EXPECT_FALSE(fetch(byName)) << "the certificate does not name localhost";
    ::unsetenv("CENTRO_BACKEND_CA");
}

}  // namespace
