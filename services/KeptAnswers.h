// SPDX-License-Identifier: Apache-2.0
#pragma once
// The last answer of each GET of the signed-in manager that came with an ETag, kept in memory
// so that the request frame can ask the backend whether it still holds (If-None-Match) and read
// it again when the backend answers 304. The answers are kept for one owner at a time (user id
// and session): a request of another owner drops them first, and signing out drops them. Within
// a budget of bytes, the least recently used going first. Safe to use from any thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace KeptAnswers {

struct Answer {
    std::string tag;   // the ETag as the backend sent it
    std::string body;  // the 200 body
};

// What the kept answers may take at most.
inline constexpr std::size_t budget = std::size_t{64} << 20;

// The owner's kept answer of the path; nothing when none is kept, or when the answers kept are
// another owner's (then they are dropped).
std::shared_ptr<const Answer> find(const std::string& owner, const std::string& path);

// Keeps the answer as the owner's last of the path.
void keep(const std::string& owner, const std::string& path, Answer answer);

// Drops every kept answer.
void dropAll();

// How many are kept now.
std::size_t count();

}  // namespace KeptAnswers
