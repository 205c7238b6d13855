// SPDX-License-Identifier: Apache-2.0
#pragma once
// The Spanish alphabetical order of texts, under the name PostgreSQL gives its ICU collation for
// Spanish ("es-x-icu"), so that one ORDER BY reads the same on both engines: letter case and
// accents count only between texts that are otherwise equal, and ñ is a letter of its own after
// n. Texts ICU finds equal are ordered by their bytes, as PostgreSQL's deterministic collations
// do.

struct sqlite3;

// Registers the collation on one SQLite connection; false when ICU or SQLite refuse it.
bool registerSpanishCollation(sqlite3* connection);
