// SPDX-License-Identifier: Apache-2.0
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

// One result row as the engine holds it, read in place: valid only while the sink that receives
// it runs. The accessors convert like SqlRow's: a NULL or a column of another kind reads as 0 or
// as an empty text.
class SqlRowView {
public:
    virtual ~SqlRowView() = default;
    virtual std::size_t size() const = 0;
    virtual std::int64_t integer(std::size_t column) const = 0;
    virtual double real(std::size_t column) const = 0;
    virtual std::string_view text(std::size_t column) const = 0;
    // The column as a value of its own kind.
    virtual SqlValue value(std::size_t column) const = 0;
};

using SqlRowSink = std::function<void(const SqlRowView&)>;

// The statements of one open transaction.
class SqlSession {
public:
    virtual ~SqlSession() = default;

    // Runs one statement with its parameters bound to $1, $2, ... and hands each of its rows to
    // sink as it is read (none for a statement without RETURNING). A failure of the engine
    // throws StorageFailure, which the transaction turns into its own failed result.
    virtual void eachRow(std::string_view sql, std::span<const SqlValue> parameters,
                         const SqlRowSink& sink) = 0;

    // The same, with the rows kept.
    SqlRows query(std::string_view sql, std::span<const SqlValue> parameters);
    SqlRows query(std::string_view sql, std::initializer_list<SqlValue> parameters = {}) {
        return query(sql, std::span<const SqlValue>(parameters.begin(), parameters.size()));
    }
    void eachRow(std::string_view sql, std::initializer_list<SqlValue> parameters,
                 const SqlRowSink& sink) {
        eachRow(sql, std::span<const SqlValue>(parameters.begin(), parameters.size()), sink);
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
