// SPDX-License-Identifier: Apache-2.0
#pragma once
// Records read from one answer, allocated together: the records in blocks of many, their texts
// (Text.h) packed into blocks of bytes beside them. A record of the pool is handed out as a
// shared_ptr that shares the pool's ownership, so the pool lives until the last record of the
// read is let go; reading 100,000 clients then takes a few dozen allocations instead of one or
// more per client. The price: one record kept (by a screen, a payment) keeps the whole read.
//
// A reader opens a RecordPool<R>::Scope around a read; RecordPool<R>::make() and keepText()
// then take their room from the innermost scope's pool on this thread.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "model/Text.h"

// Bytes of texts, each kept NUL-terminated until the room goes.
class TextRoom {
public:
    explicit TextRoom(std::size_t firstBlock) : nextBlock_(firstBlock) {}

    std::string_view keep(std::string_view text) {
        const std::size_t needed = text.size() + 1;
        if (needed > left_) {
            const std::size_t size = std::max(needed, nextBlock_);
            blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
            at_ = blocks_.back().get();
            left_ = size;
            nextBlock_ = std::min(2 * nextBlock_, maxBlock);
        }
        char* copy = at_;
        text.copy(copy, text.size());
        copy[text.size()] = '\0';
        at_ += needed;
        left_ -= needed;
        return {copy, text.size()};
    }

    // The room of the innermost scope on this thread that keeps texts, or none.
    static TextRoom*& current() {
        thread_local TextRoom* room = nullptr;
        return room;
    }

private:
    static constexpr std::size_t maxBlock = 256 * 1024;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* at_ = nullptr;
    std::size_t left_ = 0;
    std::size_t nextBlock_;
};

// Sets a text of a record being read: kept in the current scope's room, or owning its bytes
// when there is none.
inline void keepText(std::string_view text, Text& out) {
    if (TextRoom* room = TextRoom::current(); room && !text.empty()) {
        out.borrow(room->keep(text));
    } else {
        out = text;
    }
}

template <class Record>
class RecordPool {
public:
    // `firstRecords` and `firstTextBytes` size the first blocks; later ones double, up to 4,096
    // records and 256 KiB of text.
    RecordPool(std::size_t firstRecords, std::size_t firstTextBytes)
        : texts_(firstTextBytes), nextBlock_(firstRecords) {}
    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;
    ~RecordPool() {
        for (Block& block : blocks_) {
            std::destroy_n(block.records, block.used);
            std::allocator<Record>().deallocate(block.records, block.capacity);
        }
    }

    // Makes the pool the one reads on this thread use until the scope ends (its texts too).
    class Scope {
    public:
        explicit Scope(std::size_t firstRecords = 64, std::size_t firstTextBytes = 4096)
            : pool_(std::make_shared<RecordPool>(firstRecords, firstTextBytes)),
              outer_(std::exchange(current(), this)),
              outerRoom_(std::exchange(TextRoom::current(), &pool_->texts_)) {}
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope() {
            current() = outer_;
            TextRoom::current() = outerRoom_;
        }

    private:
        friend RecordPool;
        std::shared_ptr<RecordPool> pool_;
        Scope* outer_;
        TextRoom* outerRoom_;
    };

    // A new record, made from the arguments: in the innermost scope's pool, or in a block of its
    // own when no scope is open on this thread.
    template <class... Arguments>
    static std::shared_ptr<Record> make(Arguments&&... arguments) {
        Scope* scope = current();
        if (!scope) return std::make_shared<Record>(std::forward<Arguments>(arguments)...);
        return std::shared_ptr<Record>(scope->pool_,
                                       scope->pool_->add(std::forward<Arguments>(arguments)...));
    }

private:
    struct Block {
        Record* records;
        std::size_t capacity;
        std::size_t used;
    };
    static constexpr std::size_t maxBlock = 4096;

    static Scope*& current() {
        thread_local Scope* scope = nullptr;
        return scope;
    }

    template <class... Arguments>
    Record* add(Arguments&&... arguments) {
        if (blocks_.empty() || blocks_.back().used == blocks_.back().capacity) {
            blocks_.push_back({std::allocator<Record>().allocate(nextBlock_), nextBlock_, 0});
            nextBlock_ = std::min(2 * nextBlock_, maxBlock);
        }
        Block& block = blocks_.back();
        Record* record =
            std::construct_at(block.records + block.used, std::forward<Arguments>(arguments)...);
        ++block.used;
        return record;
    }

    TextRoom texts_;
    std::vector<Block> blocks_;
    std::size_t nextBlock_;
};
