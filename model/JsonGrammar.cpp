// SPDX-License-Identifier: Apache-2.0
#include "model/JsonGrammar.h"

#include <vector>

#include <simdjson.h>

namespace {

// Checks JSON grammar in one forward pass, building no values. The document loop asks for one
// value at a time and keeps the open containers on a heap vector instead of recursing, so deep
// nesting cannot exhaust the call stack. The helpers share the position at_, which moves only
// forward; after a failed match the whole check ends, so nothing is rewound.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    // For {"a":[1]} the stack grows to } and ], the 1 is read, then both brackets are taken and
    // popped. With the stack empty, the text must end there.
    bool document() {
        std::vector<char> open;  // the closing bracket of each container open
        for (;;) {
            space();
            const Step step = value(open);
            if (step == Step::failed) return false;
            if (step == Step::opened) continue;  // its first value comes next
            // After a value: close what ends here, then a comma leads to the next value.
            for (;;) {
                space();
                if (open.empty()) return at_ == text_.size();
                if (take(open.back())) {
                    open.pop_back();
                    continue;
                }
                if (!take(',')) return false;
                // Inside an object a comma must lead to another key. A trailing comma fails too:
                // in [1,] the next value would start at the bracket.
                if (open.back() == '}' && !key()) return false;
                break;
            }
        }
    }

private:
    enum class Step { failed, done, opened };

    // One value, or the opening of a container that is not empty (and its first key).
    Step value(std::vector<char>& open) {
        // Empty containers are finished here and never pushed, so an opened container always has a
        // first value to come.
        if (take('{')) {
            space();
            if (take('}')) return Step::done;
            open.push_back('}');
            return key() ? Step::opened : Step::failed;
        }
        if (take('[')) {
            space();
            if (take(']')) return Step::done;
            open.push_back(']');
            return Step::opened;
        }
        const bool read =
            peek() == '"' ? string() : word("true") || word("false") || word("null") || number();
        return read ? Step::done : Step::failed;
    }

    bool key() {
        space();
        if (!string()) return false;
        space();
        return take(':');
    }

    bool string() {
        if (!take('"')) return false;
        while (at_ < text_.size()) {
            // The cast matters where char is signed: bytes of 0x80 and above would be negative and
            // be refused as control characters.
            const auto c = static_cast<unsigned char>(text_[at_++]);
            if (c == '"') return true;
            if (c < 0x20) return false;
            if (c != '\\') continue;
            if (at_ >= text_.size()) return false;
            const char escaped = text_[at_++];
            if (escaped == 'u') {
                for (int k = 0; k < 4; ++k) {
                    if (at_ >= text_.size() || !isHex(text_[at_++])) return false;
                }
            } else if (std::string_view("\"\\/bfnrt").find(escaped) == std::string_view::npos) {
                return false;
            }
        }
        return false;
    }

    bool number() {
        take('-');
        // A leading zero stands alone: for 01 this takes the 0, and the document loop then fails
        // on the 1.
        if (!take('0') && !digits()) return false;
        if (take('.') && !digits()) return false;
        if (take('e') || take('E')) {
            // At most one sign is taken, and digits must follow: 1e-5 passes, 1e and 1e+-5 fail.
            if (!take('+')) take('-');
            if (!digits()) return false;
        }
        return true;
    }

    bool digits() {
        const std::size_t from = at_;
        while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
        return at_ > from;
    }

    // What follows the literal is left to the document loop, which refuses the x in truex.
    bool word(std::string_view literal) {
        if (text_.substr(at_, literal.size()) != literal) return false;
        at_ += literal.size();
        return true;
    }

    static bool isHex(char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }

    void space() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' ||
                                      text_[at_] == '\n' || text_[at_] == '\r'))
            ++at_;
    }

    // The end of the text reads as a null character, which starts no value.
    char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }

    bool take(char c) {
        if (at_ >= text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

// UTF-8 is validated first because the scanner looks at single bytes and would let malformed
// sequences through inside strings.
bool isJsonText(std::string_view text) {
    return simdjson::validate_utf8(text.data(), text.size()) && Scanner(text).document();
}
