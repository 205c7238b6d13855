// SPDX-License-Identifier: Apache-2.0
#include "screens/logic/SurnameSections.h"

#include <unicode/brkiter.h>
#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <array>
#include <memory>

namespace {

// The byte of a text whose first grapheme cluster is one ASCII character (followed by nothing or
// by another ASCII character, CR LF aside); -1 for any other text.
int asciiFirstCharacter(std::string_view text) {
    if (text.empty()) return -1;
    const auto first = static_cast<unsigned char>(text[0]);
    if (first >= 0x80) return -1;
    if (text.size() == 1) return first;
    const auto second = static_cast<unsigned char>(text[1]);
    return second >= 0x80 || (first == '\r' && second == '\n') ? -1 : first;
}

// Finds the first grapheme cluster of texts and gives its NFC form. The ICU character iterator
// and the NFC normaliser are set up once per grouping.
class FirstCharacterReader {
public:
    FirstCharacterReader() {
        UErrorCode status = U_ZERO_ERROR;
        iterator_.reset(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) iterator_.reset();
        status = U_ZERO_ERROR;
        nfc_ = icu::Normalizer2::getNFCInstance(status);
        if (U_FAILURE(status)) nfc_ = nullptr;
    }

    std::string key(std::string_view text) {
        if (text.empty()) return {};
        return normalized(text.substr(0, firstClusterLength(text)));
    }

    // The byte of a text whose first grapheme cluster is one ASCII character; -1 for any other.
    int asciiKey(std::string_view text) {
        if (const int byte = asciiFirstCharacter(text); byte >= 0) return byte;
        if (text.empty() || static_cast<unsigned char>(text[0]) >= 0x80) return -1;
        return firstClusterLength(text) == 1 ? static_cast<unsigned char>(text[0]) : -1;
    }

private:
    // Two code points are one cluster only when the second extends the first (a mark, a joiner, a
    // spacing mark), the first is prepended to what follows, both are Hangul jamo or regional
    // indicators, or they are CR LF; a first code point of none of those kinds followed by a
    // second that extends nothing ends the cluster, and needs no iterator. Anything else asks ICU.
    std::size_t firstClusterLength(std::string_view text) {
        const auto length = static_cast<int32_t>(text.size());
        int32_t next = 0;
        UChar32 first = 0;
        U8_NEXT(text.data(), next, length, first);
        if (first < 0) return iteratedClusterLength(text);
        if (next == length) return text.size();
        int32_t after = next;
        UChar32 second = 0;
        U8_NEXT(text.data(), after, length, second);
        if (second >= 0 && !joinsNext(first) && !extendsPrevious(second) &&
            !(first == '\r' && second == '\n')) {
            return static_cast<std::size_t>(next);
        }
        return iteratedClusterLength(text);
    }

    // A code point that may form one cluster with the one after it whatever that one is.
    static bool joinsNext(UChar32 c) {
        if (c < 0x80) return false;
        switch (u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK)) {
            case U_GCB_PREPEND:
            case U_GCB_L:
            case U_GCB_V:
            case U_GCB_T:
            case U_GCB_LV:
            case U_GCB_LVT:
            case U_GCB_REGIONAL_INDICATOR: return true;
            default: return false;
        }
    }

    // A code point that belongs to the cluster of the one before it.
    static bool extendsPrevious(UChar32 c) {
        if (c < 0x80) return false;
        switch (u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK)) {
            case U_GCB_EXTEND:
            case U_GCB_ZWJ:
            case U_GCB_SPACING_MARK: return true;
            default: return false;
        }
    }

    std::size_t iteratedClusterLength(std::string_view text) {
        if (!iterator_) return text.size();
        UErrorCode status = U_ZERO_ERROR;
        UText utext = UTEXT_INITIALIZER;
        utext_openUTF8(&utext, text.data(), static_cast<int64_t>(text.size()), &status);
        // The iterator takes a shallow clone of the UText, so ours may be closed at once.
        iterator_->setText(&utext, status);
        utext_close(&utext);
        if (U_FAILURE(status)) return text.size();
        iterator_->first();
        const int32_t end = iterator_->next();  // a byte offset: the text is UTF-8
        return end > 0 ? static_cast<std::size_t>(end) : text.size();
    }

    std::string normalized(std::string_view cluster) {
        if (cluster.size() == 1 || !nfc_) return std::string(cluster);  // ASCII is its own NFC form
        const icu::StringPiece piece(cluster.data(), static_cast<int32_t>(cluster.size()));
        UErrorCode status = U_ZERO_ERROR;
        if (nfc_->isNormalizedUTF8(piece, status) && U_SUCCESS(status)) return std::string(cluster);
        std::string out;
        icu::StringByteSink<std::string> sink(&out);
        status = U_ZERO_ERROR;
        nfc_->normalizeUTF8(0, piece, sink, nullptr, status);
        return U_SUCCESS(status) ? out : std::string(cluster);
    }

    std::unique_ptr<icu::BreakIterator> iterator_;
    const icu::Normalizer2* nfc_ = nullptr;
};

}  // namespace

std::string surnameSectionKey(std::string_view apellidos) {
    return FirstCharacterReader().key(apellidos);
}

// One pass over the records, taking each one's client with clientOf, then the keys in order.
template <class Records, class ClientOf>
void SurnameSections::group(const Records& records, ClientOf clientOf) {
    clear();
    FirstCharacterReader reader;
    // Sections of one-byte keys found directly by that byte; the others through the map, skipped
    // when a client has the same key as the one before. Map entries never move, so pointing at
    // them is safe while the map grows.
    std::array<std::vector<ClientRef>*, 128> asciiSections{};
    std::vector<ClientRef>* last = nullptr;
    std::string lastKey;
    for (const auto& record : records) {
        const ClientRef& client = clientOf(record);
        if (!client) continue;
        std::vector<ClientRef>* section = nullptr;
        if (const int byte = reader.asciiKey(client->apellidos); byte >= 0) {
            std::vector<ClientRef>*& slot = asciiSections[static_cast<std::size_t>(byte)];
            if (!slot) slot = &wordsDictionary[std::string(1, static_cast<char>(byte))];
            section = slot;
        } else {
            std::string key = reader.key(client->apellidos);
            if (!last || key != lastKey) {
                last = &wordsDictionary[key];
                lastKey = std::move(key);
            }
            section = last;
        }
        section->push_back(client);
    }
    wordsSection.reserve(wordsDictionary.size());
    for (const auto& entry : wordsDictionary) wordsSection.push_back(entry.first);
}

void SurnameSections::generateWordsDictionary(std::span<const ClientRef> clients) {
    group(clients, [](const ClientRef& client) -> const ClientRef& { return client; });
}

void SurnameSections::generateWordsDictionary(std::span<const ClientRef* const> clients) {
    group(clients, [](const ClientRef* client) -> const ClientRef& { return *client; });
}

void SurnameSections::generateWordsDictionary(std::span<const PaymentRef> payments) {
    static const ClientRef none;
    group(payments, [](const PaymentRef& payment) -> const ClientRef& {
        return payment ? payment->idAbonado : none;
    });
}

void SurnameSections::clear() {
    wordsDictionary.clear();
    wordsSection.clear();
}

const std::vector<ClientRef>* SurnameSections::sectionClients(int section) const {
    if (section < 0 || section >= numberOfSections()) return nullptr;
    const auto found = wordsDictionary.find(wordsSection[static_cast<std::size_t>(section)]);
    return found == wordsDictionary.end() ? nullptr : &found->second;
}

int SurnameSections::numberOfRowsInSection(int section) const {
    const std::vector<ClientRef>* list = sectionClients(section);
    return list ? static_cast<int>(list->size()) : 0;
}

std::string SurnameSections::titleForHeaderInSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return {};
    const std::string& key = wordsSection[static_cast<std::size_t>(section)];
    return key.empty() ? std::string(noSurnameHeader) : key;
}

ClientRef SurnameSections::clientAt(int section, int row) const {
    const std::vector<ClientRef>* list = sectionClients(section);
    if (!list || row < 0 || row >= static_cast<int>(list->size())) return nullptr;
    return (*list)[static_cast<std::size_t>(row)];
}

std::string SurnameSections::rowText(const Client& client) {
    return client.apellidos + ", " + client.nombre;
}
