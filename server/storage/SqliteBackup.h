// SPDX-License-Identifier: Apache-2.0
#pragma once
// Copies of an SQLite database made with SQLite's online backup interface. A backup reads the
// whole database within one read transaction, so the copy is the database as one moment left
// it, while a server goes on reading and writing beside it (WAL mode lets writers commit past
// the reader). A restore writes a copy back in place of a database no server holds.

#include <string>

// Copies the database at databasePath into target, replacing target at once when the copy is
// complete and passes SQLite's integrity check; the copy is a single file (no -wal beside it).
// False, with the reason in error, when that fails; target is then left as it was.
bool backUpSqlite(const std::string& databasePath, const std::string& target, std::string& error);

enum class RestoreResult { restored, heldByServer, failed };

// Replaces the database at databasePath (created when missing) with the content of the copy,
// after checking that the copy is a sound Centro database. Refuses, changing nothing, while a
// server holds the database (see FileLock); while the restore runs, no server can open it.
RestoreResult restoreSqlite(const std::string& copy, const std::string& databasePath,
                            std::string& error);
