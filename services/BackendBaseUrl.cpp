// SPDX-License-Identifier: Apache-2.0
#include "services/BackendBaseUrl.h"

#include "platform/BackendUrl.h"

#include <cstdlib>
#include <string_view>

std::optional<std::string> backendBaseUrl() {
    const char* fromEnvironment = std::getenv("CENTRO_BACKEND_URL");
    const std::string_view url =
        fromEnvironment && *fromEnvironment ? fromEnvironment : CENTRO_BACKEND_URL_DEFAULT;
    // The verdict is kept for the last URL seen, so that each exchange does not parse it again.
    thread_local std::string checkedUrl;
    thread_local bool accepted = false;
    if (url != checkedUrl || checkedUrl.empty()) {
        accepted = isAcceptedBackendUrl(url);
        checkedUrl = url;
    }
    if (!accepted) return std::nullopt;
    return checkedUrl;
}
