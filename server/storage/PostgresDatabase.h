// SPDX-License-Identifier: Apache-2.0
#pragma once
// The PostgreSQL engine, through libpqxx: one connection per thread that uses it, opened on
// first use and opened again after the server dropped it.

#include <memory>
#include <string>

#include "server/storage/Database.h"
#include "server/storage/SchemaMigration.h"
#include "server/storage/ThreadConnections.h"

class PostgresDatabase final : public Database {
public:
    // Connects with a libpq URI ("postgresql://...") and brings the schema up to date (to its
    // first schemaSteps steps); an empty pointer, with the reason in error, when that fails.
    static std::unique_ptr<PostgresDatabase> open(const std::string& uri, std::string& error,
                                                  std::size_t schemaSteps = allSchemaSteps);

    ~PostgresDatabase() override;
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    bool transaction(TransactionKind kind, const std::function<bool(SqlSession&)>& body) override;
    std::string_view rowLockClause() const override { return " FOR UPDATE"; }
    std::string_view engineName() const override { return "postgresql"; }

private:
    class Connection;

    explicit PostgresDatabase(std::string uri);
    Connection* connectionOfThisThread(std::string& error);

    std::string uri_;
    ThreadConnections<Connection> connections_;
};
