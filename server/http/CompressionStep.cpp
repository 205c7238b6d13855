// SPDX-License-Identifier: Apache-2.0
#include "server/http/CompressionStep.h"

#include <zlib.h>

#include <cstdlib>

namespace {

// Strips spaces and tabs from both ends. The result is a view into the caller's text, so it lives
// no longer than that text. Text that is blank throughout returns early, because substr would
// throw on a start of npos.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Compares without regard to case, folding A-Z only, so the result does not depend on the locale.
bool equalFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The q of one element of the list ("gzip;q=0.5"), 1 when it has none.
double weightOf(std::string_view parameters) {
    // Goes through the parameters up to the first q: for "level=1;q=0.5" the first round drops
    // "level=1;" and the second returns 0.5.
    while (!parameters.empty()) {
        const auto semicolon = parameters.find(';');
        const std::string_view one = trimmed(parameters.substr(0, semicolon));
        // At least one character must follow the "=", so a bare "q=" is passed over and the weight
        // stays 1.
        if (one.size() > 2 && (one[0] == 'q' || one[0] == 'Q') && one[1] == '=') {
            // strtod needs a terminated string, which a view does not give, hence the copy. Text
            // that is no number reads as 0 and so refuses the coding.
            return std::strtod(std::string(one.substr(2)).c_str(), nullptr);
        }
        if (semicolon == std::string_view::npos) break;
        parameters.remove_prefix(semicolon + 1);
    }
    return 1;
}

}  // namespace

bool takesGzip(std::string_view acceptEncoding) {
    // Kept apart, and optional, so that "not named" differs from "named with q 0".
    std::optional<double> gzip;
    std::optional<double> any;
    while (!acceptEncoding.empty()) {
        const auto comma = acceptEncoding.find(',');
        const std::string_view element = acceptEncoding.substr(0, comma);
        const auto semicolon = element.find(';');
        const std::string_view name = trimmed(element.substr(0, semicolon));
        const double weight =
            semicolon == std::string_view::npos ? 1 : weightOf(element.substr(semicolon + 1));
        if (equalFolded(name, "gzip") || equalFolded(name, "x-gzip")) gzip = weight;
        if (name == "*") any = weight;
        if (comma == std::string_view::npos) break;
        acceptEncoding.remove_prefix(comma + 1);
    }
    // A named gzip beats "*" wherever it stands: "*;q=1, gzip;q=0" gives false, "br, *" gives
    // true, and an empty value gives false.
    return gzip ? *gzip > 0 : any && *any > 0;
}

std::optional<std::string> gzipped(std::string_view bytes) {
    z_stream stream{};
    // 15 bits of window, plus 16 for the gzip header and trailer. The fastest level: on the
    // lists' JSON it gives within a few per cent of the default level's size in a third of the
    // time.
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return std::nullopt;
    }
    // deflateBound gives the largest size the output can reach, so the single Z_FINISH call below
    // has room to end the stream.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    // total_out must be read before deflateEnd. The stream is then released ahead of the status
    // check, so the failure path frees it too.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}

bool goesCompressed(const ServerRequest& request, std::size_t bodySize) {
    return bodySize >= smallestCompressedAnswer && request.acceptEncoding &&
           takesGzip(*request.acceptEncoding);
}

void varyByEncoding(ServerAnswer& answer) {
    // Goes by the size of the body as it is now, so it must run before the body is replaced by its
    // compressed form, which may fall below the threshold.
    if (answer.body.size() >= smallestCompressedAnswer)
        answer.headers.emplace_back("Vary", "Accept-Encoding");
}

void markCompressed(ServerAnswer& answer) {
    answer.headers.emplace_back("Content-Encoding", "gzip");
    for (auto& [name, value] : answer.headers) {
        // A tag that is weak already keeps its single "W/".
        if (name == "ETag" && !value.starts_with("W/")) value = "W/" + value;
    }
}

Router::Step compressionStep() {
    return [](const Operation&, const ServerRequest& request,
              const std::function<ServerAnswer()>& run) -> ServerAnswer {
        ServerAnswer answer = run();
        for (const auto& header : answer.headers) {
            if (header.first == "Vary") return answer;  // encoded for the request already
        }
        // Added even when this request gets the plain body, so that a shared cache does not hand
        // one encoding to every client.
        varyByEncoding(answer);
        if (!goesCompressed(request, answer.body.size())) return answer;
        std::optional<std::string> packed = gzipped(answer.body);
        // When zlib fails the plain body still goes out, with no Content-Encoding set.
        if (!packed) return answer;
        answer.body = std::move(*packed);
        markCompressed(answer);
        return answer;
    };
}
