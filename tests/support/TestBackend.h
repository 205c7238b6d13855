// SPDX-License-Identifier: Apache-2.0
#pragma once
// A scripted HTTP backend on 127.0.0.1 for service and screen tests.
//
//   TestBackend backend;                    // listens on a free port from here on
//   backend.useAsBackend();                 // the request frame now talks to it
//   backend.on("GET", "/api/centros/usuario/7").reply(200, R"({"idCentro": 3, ...})");
//   backend.on("POST", "/api/abonados/crear").after(std::chrono::milliseconds(50)).reply(200);
//   backend.on("POST", "/api/credenciales/login").closeWithoutAnswer();
//   backend.on("GET", "/api/abonados/centro/3").neverAnswer();  // held until the backend ends
//   backend.on("GET", "/api/cuotas/12").reply(200, body).resetHalfway();
//   backend.on("GET", "/api/cuotas/12").reply(200, body).drip(std::chrono::seconds(1));
//   backend.on("GET", "/api/abonados/centro/3").reply(200, body).header("ETag", "\"1\"");
//   ... call the operation ...
//   RecordedRequest request = backend.requests().at(0);
//   request.method, request.path, request.headers (in arrival order), request.body
//
// A method and path without a script are answered 404 with an empty body; on() alone answers 200
// with an empty body. Scripting a method and path again replaces its answers. Every request is
// recorded, scripted or not.
//
// Note on closeWithoutAnswer(): when it hits a kept-alive connection that already carried an
// earlier request, libcurl takes the silent close for a stale connection and sends the request
// once more on a fresh one, so the backend records it twice (both closed, the operation fails).

#include "platform/HttpSession.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct RecordedRequest {
    std::string method;
    std::string path;                 // the request target exactly as received
    std::vector<HttpHeader> headers;  // every header line, in the order received
    std::string body;

    // The value of the first header with this name (names compare without case).
    std::optional<std::string> header(std::string_view name) const;
    // The header names in the order received.
    std::vector<std::string> headerNames() const;
};

class TestBackend {
public:
    // How one method and path is answered; each call replaces what was scripted before.
    class Script {
    public:
        // Answers with this status and body (Content-Type: application/json).
        Script& reply(int status, std::string body = {});
        // Once what was scripted so far has answered one request, answers the later ones with
        // this status and body; the calls after it (after(), closeWithoutAnswer(), ...) script
        // this later answer.
        //   backend.on("POST", "/api/credenciales/crear").reply(401).thenReply(200, body);
        Script& thenReply(int status, std::string body = {});
        // Sends this header line too (after Content-Type), with the answer scripted last.
        Script& header(std::string name, std::string value);
        // Waits this long before answering (or before closing).
        Script& after(std::chrono::milliseconds delay);
        // Reads the request, then closes the connection without sending anything.
        Script& closeWithoutAnswer();
        // Reads the request and sends nothing until the backend is destroyed.
        Script& neverAnswer();
        // Sends the status line, the headers (the whole body's Content-Length) and the first half
        // of the body, then resets the connection (a TCP RST, not an orderly close).
        Script& resetHalfway();
        // Sends the status line and the headers at once, then the body one byte per interval,
        // until it is all sent, the client has gone or the backend is destroyed.
        Script& drip(std::chrono::milliseconds interval);

    private:
        friend class TestBackend;
        Script(TestBackend* backend, std::string method, std::string path);
        TestBackend* backend;
        std::string method;
        std::string path;
    };

    TestBackend();
    ~TestBackend();
    TestBackend(const TestBackend&) = delete;
    TestBackend& operator=(const TestBackend&) = delete;

    Script on(std::string method, std::string path);

    // "http://127.0.0.1:<port>"
    std::string url() const;
    int port() const;
    // Points the request frame at this backend (sets CENTRO_BACKEND_URL to url()).
    void useAsBackend() const;

    // Every request received so far, in arrival order.
    std::vector<RecordedRequest> requests() const;
    // Waits until the request with this index (0 = the first) has arrived, at most `limit`.
    std::optional<RecordedRequest> waitForRequest(
        std::size_t index, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
    // TCP connections accepted so far.
    std::size_t connectionCount() const;

private:
    struct Server;
    std::unique_ptr<Server> server;
};
