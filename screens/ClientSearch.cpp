/*
 * Finds the clients whose name, surnames, phone number or email contain a text, comparing folded
 * forms of both. index() only keeps the list; the first search with a text folds all clients into
 * one buffer, and later searches reuse it. A client changed afterwards is found by its new data
 * only after another index().
 */
#include "screens/ClientSearch.h"

#include <algorithm>
#include <array>
#include <cstring>

void ClientSearch::index(std::span<const ClientRef> clients) {
    clients_.assign(clients.begin(), clients.end());
    foldedSize_ = 0;
    ends_.clear();
}

std::vector<ClientRef> ClientSearch::matching(std::string_view text) {
    if (text.empty()) return clients_;
    if (ends_.size() != clients_.size()) fold();
    const std::string needle = searchFolded(text);
    std::vector<ClientRef> found;
    const std::string_view all(folded_.get(), foldedSize_);
    std::size_t start = 0;
    for (std::size_t i = 0; i < clients_.size(); ++i) {
        // Searches one client's slice at a time: with ends_ {12, 30} the second client owns bytes
        // 12 to 29.
        if (all.substr(start, ends_[i] - start).find(needle) != std::string_view::npos) {
            found.push_back(clients_[i]);
        }
        start = ends_[i];
    }
    return found;
}

void ClientSearch::fold() {
    foldedSize_ = 0;
    ends_.clear();
    ends_.reserve(clients_.size());
    SearchFolder folder;
    for (const ClientRef& client : clients_) {
        const std::array<std::string_view, 4> fields{client->nombre, client->apellidos,
                                                     client->numeroTelefono, client->email};
        // Each field and a line break after it (a search for text that spans two of them finds
        // nothing), in as many bytes as the fields have unless a character folds to more.
        std::size_t room = 8;
        for (std::string_view field : fields) room += field.size() + 1;
        // A null end means too little room. foldedSize_ has not moved, so the retry overwrites the
        // attempt: fields of 3, 4, 3 and 3 bytes ask for 25 bytes, then 50.
        for (;; room *= 2) {
            reserve(foldedSize_ + room);
            if (char* const end = folder.writeLines(fields, folded_.get() + foldedSize_,
                                                    folded_.get() + foldedCapacity_)) {
                foldedSize_ = static_cast<std::size_t>(end - folded_.get());
                break;
            }
        }
        ends_.push_back(foldedSize_);
    }
}

// May move the buffer, so pointers into it must be taken afterwards.
void ClientSearch::reserve(std::size_t size) {
    if (size <= foldedCapacity_) return;
    const std::size_t capacity = std::max(size, 2 * foldedCapacity_);
    auto bigger = std::make_unique_for_overwrite<char[]>(capacity);
    if (foldedSize_ > 0) std::memcpy(bigger.get(), folded_.get(), foldedSize_);
    folded_ = std::move(bigger);
    foldedCapacity_ = capacity;
}
