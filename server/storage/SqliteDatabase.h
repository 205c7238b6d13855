// SPDX-License-Identifier: Apache-2.0
#pragma once
// The SQLite engine: one database file in WAL mode, one connection per thread that uses it.
// Writes go in groups, one commit (and one sync) for all the writes waiting at that moment (and
// wait on the busy timeout for other processes); readers run beside them on their own
// snapshots.

#include <array>
#include <memory>
#include <span>
#include <string>

#include "server/storage/Database.h"
#include "server/storage/FileLock.h"
#include "server/storage/GroupCommit.h"
#include "server/storage/SchemaMigration.h"
#include "server/storage/ThreadConnections.h"

class SqliteDatabase final : public Database {
public:
    // Opens (creating when missing) the file at path and brings its schema up to date (to its
    // first schemaSteps steps); an empty pointer, with the reason in error, when that fails.
    static std::unique_ptr<SqliteDatabase> open(const std::string& path, std::string& error,
                                                std::size_t schemaSteps = allSchemaSteps);

    ~SqliteDatabase() override;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // The steps of the schema this program knows: the newest version it can open.
    static std::size_t schemaSteps();

    // Set on every connection. WAL lets readers work beside the writer; FULL makes every
    // answered commit durable.
    static constexpr std::array<const char*, 3> pragmas = {
        "PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL", "PRAGMA foreign_keys = ON"};

    bool transaction(TransactionKind kind, const std::function<bool(SqlSession&)>& body) override;
    std::string_view rowLockClause() const override { return ""; }
    std::string_view engineName() const override { return "sqlite"; }

private:
    class Connection;

    explicit SqliteDatabase(std::string path);
    // The calling thread's connection, opened on first use; empty when it cannot be opened.
    Connection* connectionOfThisThread(std::string& error);
    std::unique_ptr<Connection> openConnection(std::string& error);
    void writeGroup(std::span<GroupCommit::Write* const> group);
    // Runs a rollback statement; false when the engine has no transaction left to roll back.
    static bool rollBack(Connection& connection, const char* statement);

    std::string path_;
    // Held shared while the database is open, so that no restore replaces it meanwhile;
    // declared before the connections so that it is released after they are closed.
    std::unique_ptr<FileLock> lock_;
    ThreadConnections<Connection> connections_;
    GroupCommit writes_;
};
