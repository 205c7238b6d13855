// SPDX-License-Identifier: Apache-2.0
#pragma once
// A record's text member. It either owns a copy of its bytes or points into the block its record
// was read into (RecordPool.h), so that a list of clients read from the backend keeps its texts
// beside its records instead of in a heap block each. Either way it reads as a string_view and is
// NUL-terminated; assigning to it, copying it or moving it gives a text that owns its bytes.

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

class Text {
public:
    Text() noexcept = default;
    explicit Text(std::string_view text) { own(text); }
    // Makes the text point at bytes that outlive it and are followed by a NUL (a record's block).
    void borrow(std::string_view kept) noexcept {
        release();
        data_ = kept.data();
        size_ = kept.size();
        owned_ = false;
    }

    // A copy, and a text moved from one that borrows, own their bytes: only the record in its
    // block may point into the block. The moves are noexcept, so that containers move texts
    // rather than copy them; running out of memory there ends the program.
    Text(const Text& other) { own(other); }
    Text(Text&& other) noexcept {
        if (other.owned_) {
            take(other);
        } else {
            own(other);
        }
    }
    Text& operator=(const Text& other) {
        if (this != &other) *this = Text(other);
        return *this;
    }
    Text& operator=(Text&& other) noexcept {
        if (this != &other) {
            Text moved(std::move(other));
            release();
            take(moved);
        }
        return *this;
    }
    Text& operator=(std::string_view text) {
        *this = Text(text);
        return *this;
    }
    Text& operator=(const std::string& text) { return *this = std::string_view(text); }
    Text& operator=(const char* text) { return *this = std::string_view(text); }
    ~Text() { release(); }

    const char* data() const noexcept { return data_; }
    const char* c_str() const noexcept { return data_; }
    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }

    std::string_view view() const noexcept { return {data_, size_}; }
    operator std::string_view() const noexcept { return view(); }
    operator std::string() const { return std::string(view()); }

    friend bool operator==(const Text& a, const Text& b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const Text& a, std::string_view b) noexcept { return a.view() == b; }
    friend std::string operator+(const Text& a, std::string_view b) {
        std::string joined;
        joined.reserve(a.size() + b.size());
        return joined.append(a.view()).append(b);
    }
    friend std::string operator+(std::string a, const Text& b) { return a.append(b.view()); }
    friend std::ostream& operator<<(std::ostream& out, const Text& text) {
        return out << text.view();
    }

private:
    void own(std::string_view text) {
        if (text.empty()) return;
        char* copy = new char[text.size() + 1];
        text.copy(copy, text.size());
        copy[text.size()] = '\0';
        data_ = copy;
        size_ = text.size();
        owned_ = true;
    }
    void release() noexcept {
        if (owned_) delete[] data_;
    }
    void take(Text& other) noexcept {
        data_ = std::exchange(other.data_, "");
        size_ = std::exchange(other.size_, 0);
        owned_ = std::exchange(other.owned_, false);
    }

    const char* data_ = "";
    std::size_t size_ = 0;
    bool owned_ = false;
};
