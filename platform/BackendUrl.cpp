// SPDX-License-Identifier: Apache-2.0
#include "platform/BackendUrl.h"

#include "platform/HttpEngine.h"
#include "platform/PlatformModule.h"

#include <string>

// Leaves the decision to the HTTP module, whose function is looked up once; if it is not found,
// every URL is refused.
bool isAcceptedBackendUrl(std::string_view url) {
    static auto* const accepts = platformModuleFunction<decltype(centroAcceptsBackendUrl)>(
        "libcentro-http.so", "centroAcceptsBackendUrl");
    // The copy supplies the terminating null that a string_view does not promise.
    return accepts && accepts(std::string(url).c_str());
}
