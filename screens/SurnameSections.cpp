#include "screens/SurnameSections.h"

#include <unicode/brkiter.h>
#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/utext.h>

#include <memory>

namespace {

// Finds first grapheme clusters with one ICU character iterator, created once per grouping.
class FirstCharacterReader {
 public:
  FirstCharacterReader() {
    UErrorCode status = U_ZERO_ERROR;
    iterator_.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) iterator_.reset();
    status = U_ZERO_ERROR;
    nfc_ = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) nfc_ = nullptr;
  }

  std::string key(std::string_view text) {
    if (text.empty()) return {};
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // An ASCII character followed by another (or by nothing) is a whole cluster, and its own
    // NFC form, except CR LF: no table lookup needed for the common case.
    if (byte(0) < 0x80 && (text.size() == 1 || (byte(1) < 0x80 && !(byte(0) == '\r' && byte(1) == '\n')))) {
      return std::string(text.substr(0, 1));
    }
    return normalized(text.substr(0, firstClusterLength(text)));
  }

 private:
  std::size_t firstClusterLength(std::string_view text) {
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
    if (!nfc_) return std::string(cluster);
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

std::string surnameSectionKey(std::string_view apellidos) { return FirstCharacterReader().key(apellidos); }

void SurnameSections::generateWordsDictionary(std::span<const ClientRef> clients) {
  wordsDictionary.clear();
  wordsSection.clear();
  FirstCharacterReader reader;
  // Consecutive clients often share a key (the backend tends to list them by surname): reuse the
  // last section found instead of searching the map again.
  std::vector<ClientRef>* last = nullptr;
  std::string lastKey;
  for (const ClientRef& client : clients) {
    if (!client) continue;
    std::string key = reader.key(client->apellidos);
    if (!last || key != lastKey) {
      last = &wordsDictionary[key];
      lastKey = std::move(key);
    }
    last->push_back(client);
  }
  wordsSection.reserve(wordsDictionary.size());
  for (const auto& entry : wordsDictionary) wordsSection.push_back(entry.first);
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

std::string SurnameSections::rowText(const Client& client) { return client.apellidos + ", " + client.nombre; }
