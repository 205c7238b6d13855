// SPDX-License-Identifier: Apache-2.0
#include "server/storage/SqliteBackup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <sqlite3.h>

#include "server/storage/FileLock.h"
#include "server/storage/SqliteDatabase.h"

namespace {

// Copies a SQLite database to a backup file and back through SQLite's backup interface. A backup
// is built in a temporary file, checked, synced and renamed over the target. A restore checks the
// copy first, then takes the exclusive file lock and overwrites the database's pages. The helpers
// report failure by their result and leave the text in error, and the first failure ends the
// operation.
constexpr int busyTimeoutMilliseconds = 5000;

struct CloseConnection {
    void operator()(sqlite3* handle) const { sqlite3_close_v2(handle); }
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;

Connection openConnection(const std::string& path, int flags, std::string& error) {
    sqlite3* handle = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
    // Owned before the result is looked at, because SQLite usually returns a handle even when
    // opening fails, and that one has to be closed too. A null handle has no message of its own,
    // hence sqlite3_errstr below.
    Connection connection(handle);
    if (opened != SQLITE_OK) {
        error = "cannot open " + path + ": " +
                (handle ? sqlite3_errmsg(handle) : sqlite3_errstr(opened));
        return nullptr;
    }
    // Another connection's lock is waited for up to five seconds before a call fails as busy.
    sqlite3_busy_timeout(handle, busyTimeoutMilliseconds);
    return connection;
}

// The first column of the statement's first row as text; empty when there is none.
bool firstText(sqlite3* handle, const char* sql, std::string& text, std::string& error) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(handle);
        return false;
    }
    const int step = sqlite3_step(statement);
    text.clear();
    if (step == SQLITE_ROW) {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // SQLite returns a null pointer for a NULL column. The bytes belong to the statement, so
        // they are copied before it is finalized.
        text = bytes ? bytes : "";
    } else if (step != SQLITE_DONE) {
        error = sqlite3_errmsg(handle);
    }
    sqlite3_finalize(statement);
    return step == SQLITE_ROW || step == SQLITE_DONE;
}

// Copies every page of source's main database into destination's, in one step.
bool copyPages(sqlite3* source, sqlite3* destination, std::string& error) {
    sqlite3_backup* backup = sqlite3_backup_init(destination, "main", source, "main");
    if (!backup) {
        error = sqlite3_errmsg(destination);
        return false;
    }
    // -1 copies all the pages in one call, so no writer can change the source between steps and
    // the copy shows a single state of it.
    const int step = sqlite3_backup_step(backup, -1);
    // Called whatever the step returned, since it frees the backup and rolls back an unfinished
    // copy in the destination. If both fail, the step's code is the one reported.
    const int finished = sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE || finished != SQLITE_OK) {
        error = sqlite3_errstr(step != SQLITE_DONE ? step : finished);
        return false;
    }
    return true;
}

bool passesIntegrityCheck(sqlite3* handle, const std::string& path, std::string& error) {
    std::string verdict;
    if (!firstText(handle, "PRAGMA integrity_check", verdict, error)) {
        error = path + " cannot be checked: " + error;
        return false;
    }
    // A sound database answers with the single row "ok"; otherwise the first row describes a
    // problem and goes into the message.
    if (verdict != "ok") {
        error = path + " fails SQLite's integrity check: " + verdict;
        return false;
    }
    return true;
}

bool syncPath(const std::string& path, int flags, std::string& error) {
    const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC);
    const bool synced = descriptor >= 0 && ::fsync(descriptor) == 0;
    if (!synced) {
        // errno is read before close, which could overwrite it.
        error = "cannot write " + path + " to disk: " + std::strerror(errno);
    }
    if (descriptor >= 0) {
        ::close(descriptor);
    }
    return synced;
}

// Makes the folder that is to hold path, as the server does for its own database.
bool makeFolderFor(const std::string& path, std::string& error) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code failure;
    // A path without a folder part lies in the working directory, so there is nothing to make. A
    // folder that exists already keeps its permissions.
    if (folder.empty() || std::filesystem::exists(folder, failure)) {
        return true;
    }
    std::filesystem::create_directories(folder, failure);
    if (failure) {
        error = "cannot create " + folder.string() + ": " + failure.message();
        return false;
    }
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, failure);
    return true;
}

}  // namespace

// The target changes at the rename and at no earlier step, so a failure before it leaves the
// previous backup as it was. A failure to sync the folder comes after it: the result is false
// although the new backup already has the target's name.
bool backUpSqlite(const std::string& databasePath, const std::string& target, std::string& error) {
    std::error_code failure;
    if (!std::filesystem::is_regular_file(databasePath, failure)) {
        error = "there is no SQLite database at " + databasePath;
        return false;
    }
    // Compares the files themselves and not the spelling of the paths, so a link to the database
    // is caught too. A target that does not exist yet gives false and goes on.
    if (std::filesystem::equivalent(databasePath, target, failure)) {
        error = "the backup cannot replace the database itself";
        return false;
    }
    // Opened for writing, without creating anything: a reader of a WAL database takes part in
    // its shared-memory index.
    const Connection source = openConnection(databasePath, SQLITE_OPEN_READWRITE, error);
    if (!source) {
        return false;
    }
    // The copy is made under a name of its own beside the target and renamed over it at the
    // end, so a failed or interrupted backup never leaves half a copy under the target's name.
    std::string partial = target + ".XXXXXX";
    // mkstemp writes the name it chose into partial, which the later steps use. Staying beside the
    // target keeps both on one file system, as rename requires.
    const int descriptor = ::mkstemp(partial.data());
    if (descriptor < 0) {
        error = "cannot write beside " + target + ": " + std::strerror(errno);
        return false;
    }
    // The copy holds what the database does: its owner's alone, whatever the umask.
    ::fchmod(descriptor, S_IRUSR | S_IWUSR);
    ::close(descriptor);
    // Inside a lambda the copy's connection is closed on every way out, before the file is renamed
    // or removed. The copied pages bring along the WAL mark of a WAL source, so the journal mode
    // is set to DELETE to leave a backup that is one file.
    const auto written = [&] {
        Connection copy = openConnection(partial, SQLITE_OPEN_READWRITE, error);
        std::string mode;
        if (!copy || !copyPages(source.get(), copy.get(), error) ||
            !firstText(copy.get(), "PRAGMA journal_mode = DELETE", mode, error) ||
            !passesIntegrityCheck(copy.get(), partial, error)) {
            return false;
        }
        // When SQLite cannot change the mode it answers with the one still in force and may report
        // no error, so the answer itself has to be compared.
        if (mode != "delete") {
            error = "the copy stays in journal mode " + mode;
            return false;
        }
        // Closed before the sync, so that SQLite has finished with the file when it is flushed to
        // disk.
        copy.reset();
        return syncPath(partial, O_RDONLY, error);
    }();
    // An unsuccessful copy skips the rename and keeps the message it already set; only a failed
    // rename writes a new one.
    if (!written || ::rename(partial.c_str(), target.c_str()) != 0) {
        if (written) {
            error = "cannot replace " + target + ": " + std::strerror(errno);
        }
        std::filesystem::remove(partial, failure);
        std::filesystem::remove(partial + "-journal", failure);
        return false;
    }
    // A rename is recorded in the folder, so the folder needs its own sync to survive a crash. A
    // target such as "backup.db" has no folder part and stands for ".".
    const std::string folder = std::filesystem::path(target).parent_path().string();
    return syncPath(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY, error);
}

// The copy is examined in full before the folder is made or the lock taken, so an unusable backup
// leaves the database untouched. A lock held elsewhere has its own result, apart from the other
// failures.
RestoreResult restoreSqlite(const std::string& copyPath, const std::string& databasePath,
                            std::string& error) {
    std::error_code failure;
    if (!std::filesystem::is_regular_file(copyPath, failure)) {
        error = "there is no backup at " + copyPath;
        return RestoreResult::failed;
    }
    if (std::filesystem::equivalent(copyPath, databasePath, failure)) {
        error = "the backup and the database are the same file";
        return RestoreResult::failed;
    }
    // The copy is only read, so a restore cannot alter the backup it starts from.
    const Connection copy = openConnection(copyPath, SQLITE_OPEN_READONLY, error);
    if (!copy || !passesIntegrityCheck(copy.get(), copyPath, error)) {
        return RestoreResult::failed;
    }
    std::string table;
    // firstText succeeds with an empty text when no row matches, so a missing table shows in table
    // and not in the result.
    if (!firstText(copy.get(),
                   "SELECT name FROM sqlite_schema WHERE type = 'table' AND name = "
                   "'schema_version'",
                   table, error) ||
        table.empty()) {
        error = copyPath + " is not a Centro database";
        return RestoreResult::failed;
    }
    // A copy this program could not open would leave no database to serve.
    std::string version;
    if (!firstText(copy.get(), "SELECT version FROM schema_version", version, error)) {
        error = copyPath + " cannot be read: " + error;
        return RestoreResult::failed;
    }
    std::size_t steps = 0;
    std::from_chars(version.data(), version.data() + version.size(), steps);
    // Only a newer schema is refused: with 10 steps known, version 12 is turned away while 10 and
    // 8 pass.
    if (steps > SqliteDatabase::schemaSteps()) {
        error = copyPath + " holds schema version " + version + ", newer than the " +
                std::to_string(SqliteDatabase::schemaSteps()) +
                " this centro-server knows: restore it with a newer centro-server";
        return RestoreResult::failed;
    }
    if (!makeFolderFor(databasePath, error)) {
        return RestoreResult::failed;
    }
    FileLock::Refusal refusal = FileLock::Refusal::none;
    // Declared before the database's connection, so that it is released after that is closed.
    const std::unique_ptr<FileLock> lock =
        FileLock::take(databasePath, FileLock::Mode::exclusive, refusal, error);
    if (!lock) {
        if (refusal == FileLock::Refusal::heldElsewhere) {
            error = "a running centro-server holds " + databasePath + "; stop it first";
            return RestoreResult::heldByServer;
        }
        error = "cannot open " + databasePath + ": " + error;
        return RestoreResult::failed;
    }
    // SQLITE_OPEN_CREATE lets a restore work where there is no database yet. An existing one is
    // overwritten by copyPages, and a copy that breaks off is rolled back.
    const Connection database =
        openConnection(databasePath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!database || !copyPages(copy.get(), database.get(), error)) {
        error = "cannot restore into " + databasePath + ": " + error;
        return RestoreResult::failed;
    }
    return RestoreResult::restored;
}
