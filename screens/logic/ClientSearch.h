// SPDX-License-Identifier: Apache-2.0
#pragma once
// Finding clients by a piece of text: a client matches when its first name, surnames, phone or
// e-mail address contains the text, whatever the case and the accents ("alvarez" finds
// "Álvarez", SearchFolder.h). The fields are folded when the clients are given, as the list
// appears, so that a keystroke costs one folding of the typed text and one pass over the
// foldings.

#include "model/Client.h"
#include "screens/logic/SearchFolder.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ClientSearch {
public:
    // Replaces the clients searched, in their order, and folds their fields.
    void index(std::span<const ClientRef> clients);
    // The clients that contain the text, in their order; every client for an empty text. They
    // point at the search's own clients: valid until the next index().
    std::vector<const ClientRef*> matching(std::string_view text) const;

private:
    // Folds every client's fields.
    void fold();
    // Makes room for `size` bytes of foldings, keeping those there are.
    void reserve(std::size_t size);

    std::vector<ClientRef> clients_;
    // The clients' four fields, folded, one line each, client after client, and where each
    // client's lines end. The room grows without its new bytes being cleared first.
    std::unique_ptr<char[]> folded_;
    std::size_t foldedSize_ = 0;
    std::size_t foldedCapacity_ = 0;
    std::vector<std::size_t> ends_;
};
