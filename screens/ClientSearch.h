#pragma once
// Finding clients by a piece of text: a client matches when its first name, surnames, phone or
// e-mail address contains the text, whatever the case and the accents ("alvarez" finds
// "Álvarez"). The fields are folded once, at the first search of a list, so that showing the
// list costs nothing and a keystroke costs one folding of the typed text and a substring search
// per client.

#include "model/Client.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// The text in small letters without accents or other non-spacing marks: each character that
// carries marks is taken apart by ICU's canonical decomposition and its marks left out, and
// every letter is lowered by ICU's case mapping. Bytes that are not UTF-8 are left out.
std::string searchFolded(std::string_view text);
// The same, appended to `folded`.
void appendSearchFolded(std::string_view text, std::string& folded);

class ClientSearch {
public:
    // Replaces the clients searched, in their order.
    void index(std::span<const ClientRef> clients);
    // The clients that contain the text, in their order; every client for an empty text.
    std::vector<ClientRef> matching(std::string_view text);

private:
    std::vector<ClientRef> clients_;
    // The clients' four fields, folded, one line each, client after client, and where each
    // client's lines end; empty until the first search.
    std::string folded_;
    std::vector<std::size_t> ends_;
};
