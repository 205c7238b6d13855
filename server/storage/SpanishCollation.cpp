// SPDX-License-Identifier: Apache-2.0
#include "server/storage/SpanishCollation.h"

#include <sqlite3.h>
#include <unicode/coll.h>
#include <unicode/stringpiece.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Gives a SQLite connection a Spanish text order computed by ICU. The registration hands SQLite a
// collator with two callbacks: compare, which runs whenever texts are ordered under that name, and
// release, which deletes the collator when SQLite lets go of it.
int compare(void* collator, int leftSize, const void* left, int rightSize, const void* right) {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult order = static_cast<icu::Collator*>(collator)->compareUTF8(
        icu::StringPiece(static_cast<const char*>(left), leftSize),
        icu::StringPiece(static_cast<const char*>(right), rightSize), status);
    if (U_SUCCESS(status) && order != UCOL_EQUAL) return order == UCOL_LESS ? -1 : 1;
    // Reached when ICU finds the texts equal or fails, since the callback cannot report an error
    // and must still give an order. If the shared length matches, the shorter text comes first:
    // "ab" before "abc".
    const int bytes =
        std::memcmp(left, right, static_cast<std::size_t>(std::min(leftSize, rightSize)));
    if (bytes != 0) return bytes;
    return leftSize < rightSize ? -1 : (leftSize > rightSize ? 1 : 0);
}

void release(void* collator) { delete static_cast<icu::Collator*>(collator); }

}  // namespace

bool registerSpanishCollation(sqlite3* connection) {
    UErrorCode status = U_ZERO_ERROR;
    // One collator per connection: a connection belongs to one thread.
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(icu::Locale("es"), status));
    if (U_FAILURE(status) || !collator) return false;
    // Once registered, the connection owns the collator; a refused one stays ours.
    if (sqlite3_create_collation_v2(connection, "es-x-icu", SQLITE_UTF8, collator.get(), compare,
                                    release) != SQLITE_OK)
        return false;
    // SQLite does not call the destructor for a collation it refuses, so ownership is given up
    // only after success.
    static_cast<void>(collator.release());
    return true;
}
