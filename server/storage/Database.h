#pragma once
// The one storage interface the routes are written against. Two engines implement it: an SQLite
// file (the default) and PostgreSQL. Queries are written once, in the SQL both engines share,
// with the numbered placeholders $1, $2, ... for every outside value.

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "server/storage/SqlValue.h"

// The statements of one open transaction.
class SqlSession {
public:
    virtual ~SqlSession() = default;

    // Runs one statement with its parameters bound to $1, $2, ... and returns its rows (none for
    // a statement without RETURNING). A failure of the engine throws StorageFailure, which the
    // transaction turns into its own failed result.
    virtual SqlRows query(std::string_view sql, std::span<const SqlValue> parameters) = 0;

    SqlRows query(std::string_view sql, std::initializer_list<SqlValue> parameters = {}) {
        return query(sql, std::span<const SqlValue>(parameters.begin(), parameters.size()));
    }
};

// Raised by an engine inside a transaction only; never leaves Database::transaction.
struct StorageFailure {
    std::string message;
};

enum class TransactionKind { read, write };

class Database {
public:
    virtual ~Database() = default;

    // Runs body in one transaction on the calling thread's own connection. The transaction is
    // committed when body returns true and rolled back when it returns false. Returns false
    // (after rolling back and logging the engine's message) when the engine failed.
    virtual bool transaction(TransactionKind kind,
                             const std::function<bool(SqlSession&)>& body) = 0;

    // " FOR UPDATE" where the engine locks selected rows that way, empty where a write
    // transaction already excludes every other writer.
    virtual std::string_view rowLockClause() const = 0;

    // "sqlite" or "postgresql".
    virtual std::string_view engineName() const = 0;
};
