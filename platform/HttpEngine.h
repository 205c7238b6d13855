// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the HTTP session's module does. The module (libcentro-http.so, CurlHttpEngine.cpp) is the
// only code that links libcurl, so that the application loads libcurl, and all it pulls in, with
// its first request instead of at start.

#include "platform/HttpSession.h"

class HttpEngine {
public:
    virtual ~HttpEngine() = default;
    // As HttpSession::start.
    virtual void start(HttpRequest request, HttpSession::Completion completion) = 0;
};

// The module's entry points: a new engine, which starts the session's thread; and
// isAcceptedBackendUrl (BackendUrl.h) for a NUL-terminated URL.
extern "C" [[gnu::visibility("default")]] HttpEngine* centroCreateHttpEngine();
extern "C" [[gnu::visibility("default")]] bool centroAcceptsBackendUrl(const char* url);
