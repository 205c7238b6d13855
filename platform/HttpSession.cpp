// SPDX-License-Identifier: Apache-2.0
#include "platform/HttpSession.h"

#include "platform/HttpEngine.h"
#include "platform/PlatformModule.h"

HttpSession& HttpSession::shared() {
    static HttpSession session;
    return session;
}

HttpSession::HttpSession() {
    if (auto* create = platformModuleFunction<decltype(centroCreateHttpEngine)>(
            "libcentro-http.so", "centroCreateHttpEngine"))
        engine.reset(create());
}

// Defaulted here and not in the header, since deleting the engine needs the complete HttpEngine
// type.
HttpSession::~HttpSession() = default;

void HttpSession::start(HttpRequest request, Completion completion) {
    if (!engine) {
        // Runs on the caller's thread, before start() returns; engine is empty when the module
        // gave no create function.
        completion(std::nullopt);
        return;
    }
    engine->start(std::move(request), std::move(completion));
}
