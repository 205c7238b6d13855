#include "screens/ClientSearch.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace {

void appendUtf8(UChar32 c, std::string& out) {
    char bytes[U8_MAX_LENGTH];
    int32_t length = 0;
    UBool failed = false;
    U8_APPEND(bytes, length, U8_MAX_LENGTH, c, failed);
    if (!failed) out.append(bytes, static_cast<std::size_t>(length));
}

bool isMark(UChar32 c) { return u_charType(c) == U_NON_SPACING_MARK; }

// A character other than ASCII: lowered, or, when its decomposition holds marks, the
// decomposition's other characters lowered (so "Á" gives "a" and "ǖ" gives "u"). Characters
// whose decomposition has no marks (Hangul syllables) stay whole.
void appendFolded(UChar32 c, const icu::Normalizer2* decompose, std::string& out) {
    if (isMark(c)) return;
    icu::UnicodeString parts;
    if (decompose && decompose->getDecomposition(c, parts)) {
        bool marked = false;
        for (int32_t i = 0; i < parts.length(); i = parts.moveIndex32(i, 1)) {
            marked = marked || isMark(parts.char32At(i));
        }
        if (marked) {
            for (int32_t i = 0; i < parts.length(); i = parts.moveIndex32(i, 1)) {
                const UChar32 part = parts.char32At(i);
                if (!isMark(part)) appendUtf8(u_tolower(part), out);
            }
            return;
        }
    }
    appendUtf8(u_tolower(c), out);
}

}  // namespace

void appendSearchFolded(std::string_view text, std::string& folded) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* decompose = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) decompose = nullptr;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        if (bytes[i] < 0x80) {
            const char ascii = static_cast<char>(bytes[i++]);
            folded.push_back(ascii >= 'A' && ascii <= 'Z' ? static_cast<char>(ascii - 'A' + 'a')
                                                          : ascii);
            continue;
        }
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c >= 0) appendFolded(c, decompose, folded);
    }
}

std::string searchFolded(std::string_view text) {
    std::string folded;
    folded.reserve(text.size());
    appendSearchFolded(text, folded);
    return folded;
}

void ClientSearch::index(std::span<const ClientRef> clients) {
    clients_.assign(clients.begin(), clients.end());
    folded_.clear();
    ends_.clear();
}

std::vector<ClientRef> ClientSearch::matching(std::string_view text) {
    if (text.empty()) return clients_;
    if (ends_.size() != clients_.size()) {
        folded_.clear();
        ends_.clear();
        ends_.reserve(clients_.size());
        for (const ClientRef& client : clients_) {
            // A line break between fields: a search for text that spans two of them finds
            // nothing.
            for (const Text* field :
                 {&client->nombre, &client->apellidos, &client->numeroTelefono, &client->email}) {
                appendSearchFolded(*field, folded_);
                folded_.push_back('\n');
            }
            ends_.push_back(folded_.size());
        }
    }
    const std::string needle = searchFolded(text);
    std::vector<ClientRef> found;
    const std::string_view all(folded_);
    std::size_t start = 0;
    for (std::size_t i = 0; i < clients_.size(); ++i) {
        if (all.substr(start, ends_[i] - start).find(needle) != std::string_view::npos) {
            found.push_back(clients_[i]);
        }
        start = ends_[i];
    }
    return found;
}
