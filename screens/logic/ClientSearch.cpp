// SPDX-License-Identifier: Apache-2.0
#include "screens/logic/ClientSearch.h"

#include <algorithm>
#include <array>
#include <cstring>

void ClientSearch::index(std::span<const ClientRef> clients) {
    clients_.assign(clients.begin(), clients.end());
    fold();
}

std::vector<const ClientRef*> ClientSearch::matching(std::string_view text) const {
    std::vector<const ClientRef*> found;
    if (text.empty()) {
        found.reserve(clients_.size());
        for (const ClientRef& client : clients_) found.push_back(&client);
        return found;
    }
    const std::string needle = searchFolded(text);
    const std::string_view all(folded_.get(), foldedSize_);
    // One search through every client's lines: a match counts for the client whose lines hold
    // all of it, and the search goes on after that client's lines.
    std::size_t client = 0;
    for (std::size_t from = 0; client < ends_.size();) {
        const std::size_t at = all.find(needle, from);
        if (at == std::string_view::npos) break;
        while (ends_[client] <= at) ++client;
        if (at + needle.size() <= ends_[client]) {
            found.push_back(&clients_[client]);
            from = ends_[client++];
        } else {
            from = at + 1;
        }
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

void ClientSearch::reserve(std::size_t size) {
    if (size <= foldedCapacity_) return;
    const std::size_t capacity = std::max(size, 2 * foldedCapacity_);
    auto bigger = std::make_unique_for_overwrite<char[]>(capacity);
    if (foldedSize_ > 0) std::memcpy(bigger.get(), folded_.get(), foldedSize_);
    folded_ = std::move(bigger);
    foldedCapacity_ = capacity;
}
