// SPDX-License-Identifier: Apache-2.0
#pragma once
// The bytes of an answer's body, immutable once made and shared, not copied, between the answer
// on its way out and the answer cache that keeps it: a kept list of megabytes goes into the
// cache, and out to each request, for the price of a pointer.

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

class AnswerBody {
public:
    AnswerBody() = default;
    // Takes the text over without copying its bytes.
    AnswerBody(std::string text)  // NOLINT(google-explicit-constructor): a body is its text
        : bytes_(std::make_shared<const std::string>(std::move(text))) {}
    AnswerBody(const char* text) : AnswerBody(std::string(text)) {}  // NOLINT

    const std::string& text() const { return bytes_ ? *bytes_ : none(); }
    operator std::string_view() const { return text(); }  // NOLINT
    const char* data() const { return text().data(); }
    std::size_t size() const { return text().size(); }
    bool empty() const { return text().empty(); }

    friend bool operator==(const AnswerBody& body, std::string_view other) {
        return body.text() == other;
    }
    friend std::ostream& operator<<(std::ostream& out, const AnswerBody& body) {
        return out << body.text();
    }

private:
    static const std::string& none() {
        static const std::string empty;
        return empty;
    }
    std::shared_ptr<const std::string> bytes_;
};
