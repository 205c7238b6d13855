#include "screens/ClientSearch.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

// One transliterator per thread: ICU's are not to be shared between threads, and making one
// costs far more than a folding.
icu::Transliterator* folder() {
    thread_local const std::unique_ptr<icu::Transliterator> instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(icu::Transliterator::createInstance(
            "NFD; [:Nonspacing Mark:] Remove; Lower; NFC", UTRANS_FORWARD, status));
        if (U_FAILURE(status)) made.reset();
        return made;
    }();
    return instance.get();
}

}  // namespace

std::string searchFolded(std::string_view text) {
    icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    if (icu::Transliterator* fold = folder()) {
        fold->transliterate(unicode);
    } else {
        unicode.foldCase();
    }
    std::string folded;
    unicode.toUTF8String(folded);
    return folded;
}

void ClientSearch::index(std::span<const ClientRef> clients) {
    clients_.assign(clients.begin(), clients.end());
    folded_.clear();
    folded_.reserve(clients_.size());
    for (const ClientRef& client : clients_) {
        // A line break between fields: a search for text that spans two of them finds nothing.
        folded_.push_back(searchFolded(client->nombre + '\n' + client->apellidos + '\n' +
                                       client->numeroTelefono + '\n' + client->email));
    }
}

std::vector<ClientRef> ClientSearch::matching(std::string_view text) const {
    if (text.empty()) return clients_;
    const std::string needle = searchFolded(text);
    std::vector<ClientRef> found;
    for (std::size_t i = 0; i < clients_.size(); ++i) {
        if (folded_[i].find(needle) != std::string::npos) found.push_back(clients_[i]);
    }
    return found;
}
