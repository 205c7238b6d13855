#pragma once
// Finding clients by a piece of text: a client matches when its first name, surnames, phone or
// e-mail address contains the text, whatever the case and the accents ("alvarez" finds
// "Álvarez"). The fields are folded once when the list is indexed, so a keystroke costs one
// folding of the typed text and a substring search per client.

#include "model/Client.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// The text without accents or other combining marks, in lower case (ICU transliteration).
std::string searchFolded(std::string_view text);

class ClientSearch {
public:
    // Replaces the clients searched, in their order.
    void index(std::span<const ClientRef> clients);
    // The clients that contain the text, in their order; every client for an empty text.
    std::vector<ClientRef> matching(std::string_view text) const;

private:
    std::vector<ClientRef> clients_;
    std::vector<std::string> folded_;  // each client's four fields, folded, one line each
};
