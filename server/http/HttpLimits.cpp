// SPDX-License-Identifier: Apache-2.0
#include "server/http/HttpLimits.h"

#include "model/Operations.h"

// Method and path must both match the import operation; the same path under another method gets
// the ordinary limit.
std::size_t bodyLimitOf(const HttpLimits& limits, std::string_view method, std::string_view path) {
    const bool import = method == methodName(api::importClients.method) &&
                        api::importClients.match(path).has_value();
    return import ? limits.importBodyBytes : limits.bodyBytes;
}
