// SPDX-License-Identifier: Apache-2.0
#include "server/http/EntityTagStep.h"

#include <string>

#include "server/domain/CalendarMonth.h"
#include "server/http/RouteAdaptor.h"

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string_view strong(std::string_view tag) {
    return tag.starts_with("W/") ? tag.substr(2) : tag;
}

}  // namespace

bool namesTag(std::string_view ifNoneMatch, std::string_view tag) {
    while (!ifNoneMatch.empty()) {
        const auto comma = ifNoneMatch.find(',');
        const std::string_view one = trimmed(ifNoneMatch.substr(0, comma));
        if (one == "*" || (!one.empty() && strong(one) == strong(tag))) return true;
        if (comma == std::string_view::npos) break;
        ifNoneMatch.remove_prefix(comma + 1);
    }
    return false;
}

Router::Step entityTagStep(ServerOperations& operations) {
    return [&operations](const Operation& operation, const ServerRequest& request,
                         const std::function<ServerAnswer()>& run) -> ServerAnswer {
        if (operation.method != HttpMethod::get || operation.userHeader != UserHeader::actor) {
            return run();
        }
        const Outcome<UserId> user = route_adaptor_detail::headerUser(request);
        if (!user.ok()) return run();
        const Outcome<std::int64_t> version = operations.dataVersion(user.value());
        if (!version.ok()) return run();
        const std::string tag = "\"" + std::to_string(version.value()) + "-" +
                                std::to_string(CalendarMonth::current().key()) + ":" +
                                std::string(request.path) + "\"";
        ServerAnswer answer = run();
        if (answer.status != 200) return answer;
        if (request.ifNoneMatch && namesTag(*request.ifNoneMatch, tag)) {
            return ServerAnswer{304, {}, {{"ETag", tag}}};
        }
        answer.headers.emplace_back("ETag", tag);
        return answer;
    };
}
