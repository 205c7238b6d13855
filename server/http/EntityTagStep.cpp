// SPDX-License-Identifier: Apache-2.0
#include "server/http/EntityTagStep.h"

#include <chrono>
#include <string>

#include "model/sepa/CollectionDays.h"
#include "server/http/CompressionStep.h"
#include "server/http/RouteAdaptor.h"

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Drops the weakness mark, so that W/"7" and "7" compare equal. Clients send back the weak form
// after a compressed answer.
std::string_view strong(std::string_view tag) {
    return tag.starts_with("W/") ? tag.substr(2) : tag;
}

std::string tagOf(std::int64_t version, std::string_view path) {
    const std::chrono::year_month_day today = sepa::localToday();
    // Packs the date into one number, year first: 9 March 2025 becomes 20250309. With version 42
    // and path /x the whole tag reads "42-20250309:/x", quotes included.
    const auto day = static_cast<int>(today.year()) * 10000 +
                     static_cast<int>(static_cast<unsigned>(today.month())) * 100 +
                     static_cast<int>(static_cast<unsigned>(today.day()));
    std::string tag = "\"";
    tag += std::to_string(version);
    tag += '-';
    tag += std::to_string(day);
    tag += ':';
    tag += path;
    tag += '"';
    return tag;
}

// The answer of a kept answer to the request: 304 when it names the tag, else the body as the
// request takes it, as compressionStep would have made it.
ServerAnswer answerOf(const KeptAnswer& kept, const ServerRequest& request) {
    // Tested before any body is chosen, so a match copies neither the plain nor the compressed
    // bytes.
    if (request.ifNoneMatch && namesTag(*request.ifNoneMatch, kept.tag)) {
        return ServerAnswer{304, {}, {{"ETag", kept.tag}}};
    }
    ServerAnswer answer;
    answer.headers = kept.headers;
    answer.headers.emplace_back("ETag", kept.tag);
    // Both conditions count: a compressed body may be kept from an earlier request while this one
    // does not take gzip.
    const bool packed = kept.gzip && goesCompressed(request, kept.plain.size());
    answer.body = packed ? *kept.gzip : kept.plain;
    // Measured on the plain body, since answer.body may already hold the shorter compressed one.
    // The Vary header also makes compressionStep pass the answer on untouched, so it is not
    // compressed twice.
    if (kept.plain.size() >= smallestCompressedAnswer) {
        answer.headers.emplace_back("Vary", "Accept-Encoding");
    }
    // Must come after the ETag is added above, because it weakens the tag it finds among the
    // headers.
    if (packed) markCompressed(answer);
    return answer;
}

// The kept answer with its body compressed beside it: compressed once, when first asked for so.
std::shared_ptr<const KeptAnswer> compressedToo(const KeptAnswer& kept) {
    // Works on a copy, since the kept answer is shared as const and other requests may be reading
    // it. If zlib fails, the copy has no compressed body and the plain one is served.
    auto both = std::make_shared<KeptAnswer>(kept);
    if (auto packed = gzipped(both->plain)) both->gzip = std::move(*packed);
    return both;
}

}  // namespace

bool keepsAnswer(const Operation& operation) {
    // Compares addresses, not contents: the operation must be the very object of the api table,
    // and a copy of it would not be found.
    for (const Operation* kept :
         {&api::getClientsCenter, &api::getEquipmentsForCenter, &api::getPendingPayments,
          &api::getPaidPayments, &api::getMonthSummary, &api::getDebts,
          &api::getRemittancesCenter}) {
        if (&operation == kept) return true;
    }
    return false;
}

bool namesTag(std::string_view ifNoneMatch, std::string_view tag) {
    while (!ifNoneMatch.empty()) {
        const auto comma = ifNoneMatch.find(',');
        const std::string_view one = trimmed(ifNoneMatch.substr(0, comma));
        // Empty elements, as in "a,,b", match nothing. Both sides lose their weakness mark before
        // they are compared.
        if (one == "*" || (!one.empty() && strong(one) == strong(tag))) return true;
        if (comma == std::string_view::npos) break;
        ifNoneMatch.remove_prefix(comma + 1);
    }
    return false;
}

Router::Step entityTagStep(ServerOperations& operations, AnswerCache& cache) {
    return [&operations, &cache](const Operation& operation, const ServerRequest& request,
                                 const std::function<ServerAnswer()>& run) -> ServerAnswer {
        if (operation.method != HttpMethod::get || operation.userHeader != UserHeader::actor) {
            return run();
        }
        const Outcome<UserId> user = route_adaptor_detail::headerUser(request);
        // Without a readable user or a data version there is nothing to build a tag from, so the
        // route answers alone and untagged.
        if (!user.ok()) return run();
        const Outcome<std::int64_t> version = operations.dataVersion(user.value());
        if (!version.ok()) return run();
        const std::string tag = tagOf(version.value(), request.path);
        // Stays empty when the answer is not to be kept, which is what the test after run() goes
        // by.
        std::string key;
        if (keepsAnswer(operation) && cache.budget() > 0) {
            key = std::to_string(user.value().value) + ' ' + std::string(operation.name) + ' ' +
                  std::string(request.path);
            if (auto found = cache.find(key, tag)) {
                // Compressed on the first request that takes gzip and put back under the same key,
                // so later ones find both forms.
                if (!found->gzip && goesCompressed(request, found->plain.size())) {
                    found = compressedToo(*found);
                    cache.keep(key, found);
                }
                return answerOf(*found, request);
            }
        }
        ServerAnswer answer = run();
        // Refusals and failures leave here without a tag and are never kept.
        if (answer.status != 200) return answer;
        if (key.empty()) {
            // Compressed, when it goes so, by compressionStep.
            if (request.ifNoneMatch && namesTag(*request.ifNoneMatch, tag)) {
                return ServerAnswer{304, {}, {{"ETag", tag}}};
            }
            answer.headers.emplace_back("ETag", tag);
            return answer;
        }
        auto fresh = std::make_shared<KeptAnswer>();
        fresh->tag = tag;
        fresh->headers = std::move(answer.headers);
        fresh->plain = std::move(answer.body);
        if (goesCompressed(request, fresh->plain.size())) {
            if (auto packed = gzipped(fresh->plain)) fresh->gzip = std::move(*packed);
        }
        // From here on other threads may hold this object, so it must be complete before the call
        // and unchanged after it.
        cache.keep(key, fresh);
        return answerOf(*fresh, request);
    };
}
