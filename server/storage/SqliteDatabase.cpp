// SPDX-License-Identifier: Apache-2.0
#include "server/storage/SqliteDatabase.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string_view>

#include <sqlite3.h>

#include "server/storage/SchemaMigration.h"
#include "server/storage/SpanishCollation.h"

namespace {

constexpr int busyTimeoutMilliseconds = 5000;

// The schema, one statement per step (see SchemaMigration.h).
constexpr std::array<std::string_view, 67> schema = {
    "CREATE TABLE users (id INTEGER PRIMARY KEY, nombre TEXT NOT NULL, apellidos TEXT NOT NULL,"
    " fecha_nacimiento TEXT NOT NULL, codigo_postal INTEGER NOT NULL, ciudad TEXT NOT NULL,"
    " provincia TEXT NOT NULL, pais TEXT NOT NULL)",
    "CREATE TABLE credentials (user_id INTEGER PRIMARY KEY REFERENCES users (id),"
    " email TEXT NOT NULL, email_key TEXT NOT NULL UNIQUE, password_hash TEXT NOT NULL)",
    "CREATE TABLE centres (id INTEGER PRIMARY KEY,"
    " manager_id INTEGER NOT NULL UNIQUE REFERENCES users (id), nombre_centro TEXT NOT NULL,"
    " tipo_centro TEXT NOT NULL, direccion TEXT NOT NULL, ciudad TEXT NOT NULL,"
    " provincia TEXT NOT NULL, pais TEXT NOT NULL, codigo_postal TEXT NOT NULL,"
    " privado INTEGER NOT NULL, numero_telefono TEXT NOT NULL, email_contacto TEXT NOT NULL)",
    "CREATE TABLE clients (id INTEGER PRIMARY KEY,"
    " centre_id INTEGER NOT NULL REFERENCES centres (id), nombre TEXT NOT NULL,"
    " apellidos TEXT NOT NULL, direccion TEXT NOT NULL, ciudad TEXT NOT NULL,"
    " provincia TEXT NOT NULL, pais TEXT NOT NULL, codigo_postal TEXT NOT NULL,"
    " email TEXT NOT NULL, numero_telefono TEXT NOT NULL, fecha_nacimiento TEXT NOT NULL)",
    "CREATE INDEX clients_of_centre ON clients (centre_id, id)",
    "CREATE TABLE fees (client_id INTEGER PRIMARY KEY REFERENCES clients (id),"
    " importe REAL NOT NULL, periodicidad TEXT NOT NULL)",
    "CREATE TABLE equipment (id INTEGER PRIMARY KEY,"
    " centre_id INTEGER NOT NULL REFERENCES centres (id), nombre TEXT NOT NULL,"
    " descripcion TEXT NOT NULL)",
    "CREATE INDEX equipment_of_centre ON equipment (centre_id, id)",
    "CREATE TABLE reservations (id INTEGER PRIMARY KEY,"
    " equipment_id INTEGER NOT NULL REFERENCES equipment (id),"
    " client_id INTEGER NOT NULL REFERENCES clients (id), desde TEXT NOT NULL,"
    " hasta TEXT NOT NULL, desde_key INTEGER NOT NULL, hasta_key INTEGER NOT NULL)",
    "CREATE INDEX reservations_of_equipment ON reservations (equipment_id, id)",
    "CREATE TABLE payments (id INTEGER PRIMARY KEY,"
    " client_id INTEGER NOT NULL REFERENCES clients (id), mes INTEGER NOT NULL,"
    " anio INTEGER NOT NULL, UNIQUE (client_id, anio, mes))",
    "CREATE INDEX payments_of_month ON payments (anio, mes)",
    // Version 2: the month each client was created, anio * 100 + mes; null for the clients
    // from before it, who count as there since always.
    "ALTER TABLE clients ADD COLUMN created_month INTEGER",
    // Version 3: sessions, known by the SHA-256 of their tokens; times in seconds since the Unix
    // epoch.
    "CREATE TABLE sessions (token_hash TEXT PRIMARY KEY,"
    " user_id INTEGER NOT NULL REFERENCES users (id), created_at INTEGER NOT NULL,"
    " last_used INTEGER NOT NULL)",
    "CREATE INDEX sessions_by_last_use ON sessions (last_used)",
    "CREATE TABLE sign_in_failures (email_key TEXT PRIMARY KEY, failures INTEGER NOT NULL,"
    " first_failure INTEGER NOT NULL, locked_until INTEGER NOT NULL, forget_after INTEGER NOT "
    "NULL)",
    "CREATE INDEX sign_in_failures_by_age ON sign_in_failures (forget_after)",
    // Users still waiting for their credentials; those already waiting count from now.
    "CREATE TABLE unfinished_users (user_id INTEGER PRIMARY KEY REFERENCES users (id),"
    " created_at INTEGER NOT NULL)",
    "INSERT INTO unfinished_users (user_id, created_at)"
    " SELECT id, CAST(strftime('%s', 'now') AS INTEGER) FROM users"
    " WHERE id NOT IN (SELECT user_id FROM credentials)"
    " AND id NOT IN (SELECT manager_id FROM centres)",
    // Version 4: voided payments are kept with the time of the void; only the live ones are
    // unique per client and month. SQLite cannot drop a table's constraint, so the table is built
    // anew.
    "CREATE TABLE payments_kept (id INTEGER PRIMARY KEY,"
    " client_id INTEGER NOT NULL REFERENCES clients (id), mes INTEGER NOT NULL,"
    " anio INTEGER NOT NULL, voided_at TEXT)",
    "INSERT INTO payments_kept (id, client_id, mes, anio) SELECT id, client_id, mes, anio"
    " FROM payments",
    "DROP TABLE payments",
    "ALTER TABLE payments_kept RENAME TO payments",
    "CREATE INDEX payments_of_month ON payments (anio, mes)",
    "CREATE UNIQUE INDEX live_payment_of_month ON payments (client_id, anio, mes)"
    " WHERE voided_at IS NULL",
    // Version 5: a client's months with their void, so that the month's summary, the pending
    // list and the debts read whether a payment is live from the index alone (SQLite does not
    // take a partial index's condition as read from it, and would fetch each payment's row).
    "CREATE INDEX payments_of_client ON payments (client_id, anio, mes, voided_at)",
    // Version 6: the months each client has paid, a row per year with a bit per month
    // (1 << (mes - 1)), so that a client's debts read a row a year rather than a payment a month.
    // The payments' triggers keep it: a live payment sets its month's bit, its void clears it.
    "CREATE TABLE paid_months (client_id INTEGER NOT NULL REFERENCES clients (id),"
    " anio INTEGER NOT NULL, months INTEGER NOT NULL, PRIMARY KEY (client_id, anio))"
    " WITHOUT ROWID",
    // Live payments are unique per client and month, so their sum is their bits together.
    "INSERT INTO paid_months (client_id, anio, months)"
    " SELECT client_id, anio, SUM(1 << (mes - 1)) FROM payments WHERE voided_at IS NULL"
    " GROUP BY client_id, anio",
    "CREATE TRIGGER paid_month_added AFTER INSERT ON payments WHEN NEW.voided_at IS NULL"
    " BEGIN INSERT INTO paid_months (client_id, anio, months)"
    " VALUES (NEW.client_id, NEW.anio, 1 << (NEW.mes - 1))"
    " ON CONFLICT (client_id, anio) DO UPDATE SET months = months | excluded.months; END",
    "CREATE TRIGGER paid_month_changed AFTER UPDATE OF client_id, mes, anio, voided_at"
    " ON payments BEGIN UPDATE paid_months SET months = months & ~(1 << (OLD.mes - 1))"
    " WHERE OLD.voided_at IS NULL AND client_id = OLD.client_id AND anio = OLD.anio;"
    " INSERT INTO paid_months (client_id, anio, months)"
    " SELECT NEW.client_id, NEW.anio, 1 << (NEW.mes - 1) WHERE NEW.voided_at IS NULL"
    " ON CONFLICT (client_id, anio) DO UPDATE SET months = months | excluded.months; END",
    "CREATE TRIGGER paid_month_removed AFTER DELETE ON payments WHEN OLD.voided_at IS NULL"
    " BEGIN UPDATE paid_months SET months = months & ~(1 << (OLD.mes - 1))"
    " WHERE client_id = OLD.client_id AND anio = OLD.anio; END",
    // Version 7: each client's fee beside it, kept by the fees' triggers, so that the month's
    // summary adds the fees of the centre's clients without a join to the fees.
    "ALTER TABLE clients ADD COLUMN fee_importe REAL",
    "UPDATE clients SET fee_importe = (SELECT importe FROM fees WHERE client_id = clients.id)",
    "CREATE TRIGGER fee_added AFTER INSERT ON fees"
    " BEGIN UPDATE clients SET fee_importe = NEW.importe WHERE id = NEW.client_id; END",
    "CREATE TRIGGER fee_changed AFTER UPDATE OF client_id, importe ON fees"
    " BEGIN UPDATE clients SET fee_importe = NULL WHERE id = OLD.client_id;"
    " UPDATE clients SET fee_importe = NEW.importe WHERE id = NEW.client_id; END",
    "CREATE TRIGGER fee_removed AFTER DELETE ON fees"
    " BEGIN UPDATE clients SET fee_importe = NULL WHERE id = OLD.client_id; END",
    // Version 8: the idempotency keys of each user's writes, with the request they were first
    // sent with and its answer (no status while it runs); times in seconds since the Unix epoch.
    "CREATE TABLE idempotency_keys (user_id INTEGER NOT NULL, idempotency_key TEXT NOT NULL,"
    " method TEXT NOT NULL, path TEXT NOT NULL, body_digest TEXT NOT NULL,"
    " created_at INTEGER NOT NULL, status INTEGER, answer TEXT, PRIMARY KEY (user_id, "
    "idempotency_key))",
    "CREATE INDEX idempotency_keys_by_age ON idempotency_keys (created_at)",
    // Version 9: each payment keeps the amount it was made for, in cents; those made before get
    // their client's fee as it is at the upgrade, 0 for a client without a fee.
    "ALTER TABLE payments ADD COLUMN importe_cents INTEGER NOT NULL DEFAULT 0",
    "UPDATE payments SET importe_cents = COALESCE((SELECT CAST(ROUND(fees.importe * 100) AS "
    "INTEGER)"
    " FROM fees WHERE fees.client_id = payments.client_id), 0)",
    // Version 10: the SHA-256 of the setup token a user creation answers, which its credential
    // creation must show; the sessions of a user by age, for the most a user may hold at once.
    "ALTER TABLE unfinished_users ADD COLUMN setup_token_hash TEXT",
    "CREATE INDEX unfinished_users_by_age ON unfinished_users (created_at)",
    "CREATE INDEX sessions_of_user ON sessions (user_id, created_at)",
    // Version 11: direct debit. The creditor data of a centre; the mandates of its clients, every
    // one kept (a client's current one is its last), a reference never given twice in a centre;
    // the remittances with the file made when each was made, and their debits. A client is in at
    // most one debit of a month that was not returned.
    "CREATE TABLE creditors (centre_id INTEGER PRIMARY KEY REFERENCES centres (id),"
    " titular TEXT NOT NULL, creditor_id TEXT NOT NULL, iban TEXT NOT NULL, bic TEXT NOT NULL)",
    "CREATE TABLE mandates (id INTEGER PRIMARY KEY,"
    " client_id INTEGER NOT NULL REFERENCES clients (id),"
    " centre_id INTEGER NOT NULL REFERENCES centres (id), titular TEXT NOT NULL,"
    " iban TEXT NOT NULL, referencia TEXT NOT NULL, fecha_firma TEXT NOT NULL,"
    " amended INTEGER NOT NULL, ended_at TEXT, motivo TEXT, UNIQUE (centre_id, referencia))",
    "CREATE INDEX mandates_of_client ON mandates (client_id, id)",
    "CREATE TABLE remittances (id INTEGER PRIMARY KEY,"
    " centre_id INTEGER NOT NULL REFERENCES centres (id), mes INTEGER NOT NULL, anio INTEGER NOT "
    "NULL,"
    " fecha_cobro TEXT NOT NULL, debit_count INTEGER NOT NULL, total_cents INTEGER NOT NULL,"
    " file TEXT NOT NULL, created_at TEXT NOT NULL, collected_at TEXT)",
    "CREATE INDEX remittances_of_centre ON remittances (centre_id, id)",
    "CREATE TABLE debits (id INTEGER PRIMARY KEY,"
    " remittance_id INTEGER NOT NULL REFERENCES remittances (id),"
    " client_id INTEGER NOT NULL REFERENCES clients (id),"
    " mandate_id INTEGER NOT NULL REFERENCES mandates (id), mes INTEGER NOT NULL,"
    " anio INTEGER NOT NULL, titular TEXT NOT NULL, importe_cents INTEGER NOT NULL,"
    " sequence TEXT NOT NULL, end_to_end_id TEXT NOT NULL, returned_at TEXT, motivo TEXT,"
    " payment_id INTEGER REFERENCES payments (id))",
    "CREATE INDEX debits_of_remittance ON debits (remittance_id, id)",
    "CREATE INDEX debits_of_mandate ON debits (mandate_id)",
    "CREATE UNIQUE INDEX live_debit_of_month ON debits (client_id, anio, mes)"
    " WHERE returned_at IS NULL",
    // Version 12: each centre's data version, advanced by every write to the centre's data in
    // that write's transaction, so that an answer's ETag tells whether it is still the data.
    "ALTER TABLE centres ADD COLUMN data_version BIGINT NOT NULL DEFAULT 0",
    // Version 13: a collected debit's payment, voided with the return's reason when the debit
    // comes back; a payment is known as collected by direct debit by the debit that links it.
    "ALTER TABLE payments ADD COLUMN void_reason TEXT",
    "CREATE INDEX debits_of_payment ON debits (payment_id)",
    // Version 14: a fee in cents, as every other amount, and so its copy beside the client. The
    // triggers on the old amount go before it can be dropped, and come back on the cents.
    "DROP TRIGGER fee_added",
    "DROP TRIGGER fee_changed",
    "DROP TRIGGER fee_removed",
    "ALTER TABLE fees ADD COLUMN importe_cents INTEGER NOT NULL DEFAULT 0",
    "UPDATE fees SET importe_cents = CAST(ROUND(importe * 100) AS INTEGER)",
    "ALTER TABLE fees DROP COLUMN importe",
    "ALTER TABLE clients DROP COLUMN fee_importe",
    "ALTER TABLE clients ADD COLUMN fee_cents INTEGER",
    "UPDATE clients SET fee_cents = (SELECT importe_cents FROM fees WHERE client_id = clients.id)",
    "CREATE TRIGGER fee_added AFTER INSERT ON fees"
    " BEGIN UPDATE clients SET fee_cents = NEW.importe_cents WHERE id = NEW.client_id; END",
    "CREATE TRIGGER fee_changed AFTER UPDATE OF client_id, importe_cents ON fees"
    " BEGIN UPDATE clients SET fee_cents = NULL WHERE id = OLD.client_id;"
    " UPDATE clients SET fee_cents = NEW.importe_cents WHERE id = NEW.client_id; END",
    "CREATE TRIGGER fee_removed AFTER DELETE ON fees"
    " BEGIN UPDATE clients SET fee_cents = NULL WHERE id = OLD.client_id; END",
};

void logFailure(std::string_view what) {
    std::fprintf(stderr, "storage: %.*s\n", static_cast<int>(what.size()), what.data());
}

// Runs one of a new connection's pragmas. Switching a new database to WAL needs the file alone:
// a server that starts beside another doing the same can get SQLITE_BUSY at once, without a
// wait in the busy handler, so it asks again until the busy timeout has passed.
int runPragma(sqlite3* handle, const char* pragma) {
    const auto giveUp =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(busyTimeoutMilliseconds);
    for (;;) {
        const int result = sqlite3_exec(handle, pragma, nullptr, nullptr, nullptr);
        if (result != SQLITE_BUSY || std::chrono::steady_clock::now() >= giveUp) {
            return result;
        }
        sqlite3_sleep(1);
    }
}

// The current row of a stepped statement, its columns read in place.
class StatementRow final : public SqlRowView {
public:
    explicit StatementRow(sqlite3_stmt* statement)
        : statement_(statement), size_(static_cast<std::size_t>(sqlite3_column_count(statement))) {}

    std::size_t size() const override { return size_; }

    std::int64_t integer(std::size_t column) const override {
        switch (type(column)) {
            case SQLITE_INTEGER: return sqlite3_column_int64(statement_, index(column));
            case SQLITE_FLOAT:
                return static_cast<std::int64_t>(sqlite3_column_double(statement_, index(column)));
            default: return 0;
        }
    }

    double real(std::size_t column) const override {
        switch (type(column)) {
            case SQLITE_FLOAT: return sqlite3_column_double(statement_, index(column));
            case SQLITE_INTEGER:
                return static_cast<double>(sqlite3_column_int64(statement_, index(column)));
            default: return 0;
        }
    }

    std::string_view text(std::size_t column) const override {
        const int kind = type(column);
        if (kind != SQLITE_TEXT && kind != SQLITE_BLOB) {
            return {};
        }
        const auto* bytes =
            reinterpret_cast<const char*>(sqlite3_column_text(statement_, index(column)));
        const int size = sqlite3_column_bytes(statement_, index(column));
        return bytes ? std::string_view(bytes, static_cast<std::size_t>(size)) : std::string_view();
    }

    SqlValue value(std::size_t column) const override {
        switch (type(column)) {
            case SQLITE_INTEGER: return integer(column);
            case SQLITE_FLOAT: return real(column);
            case SQLITE_NULL: return std::monostate{};
            default: return std::string(text(column));
        }
    }

private:
    int index(std::size_t column) const {
        if (column >= size_) {
            throw StorageFailure{"a column the statement does not have"};
        }
        return static_cast<int>(column);
    }
    int type(std::size_t column) const { return sqlite3_column_type(statement_, index(column)); }

    sqlite3_stmt* statement_;
    std::size_t size_;
};

}  // namespace

// One sqlite3 handle with its prepared statements, used by one thread only.
class SqliteDatabase::Connection final : public SqlSession {
public:
    Connection(sqlite3* handle) : handle_(handle) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() override {
        for (auto& [sql, statement] : statements_) {
            sqlite3_finalize(statement);
        }
        sqlite3_close_v2(handle_);
    }

    using SqlSession::eachRow;
    void eachRow(std::string_view sql, std::span<const SqlValue> parameters,
                 const SqlRowSink& sink) override {
        sqlite3_stmt* statement = prepared(sql);
        // The statement is ready for its next use however this ends.
        const struct Reset {
            sqlite3_stmt* statement;
            explicit Reset(sqlite3_stmt* s) : statement(s) {}
            Reset(const Reset&) = delete;
            Reset& operator=(const Reset&) = delete;
            ~Reset() {
                sqlite3_reset(statement);
                sqlite3_clear_bindings(statement);
            }
        } reset{statement};
        bind(statement, parameters);
        const StatementRow row(statement);
        for (;;) {
            const int step = sqlite3_step(statement);
            if (step == SQLITE_DONE) {
                break;
            }
            if (step != SQLITE_ROW) {
                throw StorageFailure{sqlite3_errmsg(handle_)};
            }
            sink(row);
        }
    }

    // Runs a statement that needs neither parameters nor caching (transaction control).
    void run(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(handle_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            StorageFailure failure{message ? message : sqlite3_errmsg(handle_)};
            sqlite3_free(message);
            throw failure;
        }
    }

private:
    sqlite3_stmt* prepared(std::string_view sql) {
        const auto found = statements_.find(std::string(sql));
        if (found != statements_.end()) {
            return found->second;
        }
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(handle_, sql.data(), static_cast<int>(sql.size()),
                               SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
            throw StorageFailure{sqlite3_errmsg(handle_)};
        }
        statements_.emplace(std::string(sql), statement);
        return statement;
    }

    // Binds each placeholder $N to parameters[N - 1], wherever it stands in the statement.
    void bind(sqlite3_stmt* statement, std::span<const SqlValue> parameters) {
        const int count = sqlite3_bind_parameter_count(statement);
        for (int index = 1; index <= count; ++index) {
            const char* name = sqlite3_bind_parameter_name(statement, index);
            std::size_t number = 0;
            const std::string_view text = name ? std::string_view(name) : std::string_view();
            if (text.size() < 2 || text[0] != '$' ||
                std::from_chars(text.data() + 1, text.data() + text.size(), number).ptr !=
                    text.data() + text.size() ||
                number == 0 || number > parameters.size()) {
                sqlite3_clear_bindings(statement);
                throw StorageFailure{"statement placeholder without a parameter"};
            }
            const SqlValue& value = parameters[number - 1];
            int result = SQLITE_OK;
            if (const auto* integer = std::get_if<std::int64_t>(&value)) {
                result = sqlite3_bind_int64(statement, index, *integer);
            } else if (const auto* real = std::get_if<double>(&value)) {
                result = sqlite3_bind_double(statement, index, *real);
            } else if (const auto* string = std::get_if<std::string>(&value)) {
                result = sqlite3_bind_text64(statement, index, string->data(), string->size(),
                                             SQLITE_STATIC, SQLITE_UTF8);
            } else {
                result = sqlite3_bind_null(statement, index);
            }
            if (result != SQLITE_OK) {
                sqlite3_clear_bindings(statement);
                throw StorageFailure{sqlite3_errmsg(handle_)};
            }
        }
    }

    sqlite3* handle_;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

SqliteDatabase::SqliteDatabase(std::string path) : path_(std::move(path)) {}

SqliteDatabase::~SqliteDatabase() = default;

std::size_t SqliteDatabase::schemaSteps() { return schema.size(); }

std::unique_ptr<SqliteDatabase> SqliteDatabase::open(const std::string& path, std::string& error,
                                                     std::size_t schemaSteps) {
    std::unique_ptr<SqliteDatabase> database(new SqliteDatabase(path));
    FileLock::Refusal refusal = FileLock::Refusal::none;
    database->lock_ = FileLock::take(path, FileLock::Mode::shared, refusal, error);
    if (!database->lock_) {
        error = refusal == FileLock::Refusal::heldElsewhere
                    ? path + " is being restored; start again once the restore has ended"
                    : "cannot open " + path + ": " + error;
        return nullptr;
    }
    if (!database->connectionOfThisThread(error)) {
        return nullptr;
    }
    if (!migrateSchema(*database, schema, error, schemaSteps)) {
        return nullptr;
    }
    return database;
}

SqliteDatabase::Connection* SqliteDatabase::connectionOfThisThread(std::string& error) {
    return connections_.get([&] { return openConnection(error); });
}

std::unique_ptr<SqliteDatabase::Connection> SqliteDatabase::openConnection(std::string& error) {
    sqlite3* handle = nullptr;
    const int opened =
        sqlite3_open_v2(path_.c_str(), &handle,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK) {
        error = "cannot open " + path_ + ": " +
                (handle ? sqlite3_errmsg(handle) : sqlite3_errstr(opened));
        sqlite3_close_v2(handle);
        return nullptr;
    }
    auto connection = std::make_unique<Connection>(handle);
    sqlite3_busy_timeout(handle, busyTimeoutMilliseconds);
    try {
        if (!registerSpanishCollation(handle)) {
            throw StorageFailure{"the Spanish collation cannot be set up"};
        }
        for (const char* pragma : pragmas) {
            if (runPragma(handle, pragma) != SQLITE_OK) {
                throw StorageFailure{sqlite3_errmsg(handle)};
            }
        }
        const SqlRows mode = connection->query("PRAGMA journal_mode");
        if (mode.empty() || mode.front().text(0) != "wal") {
            throw StorageFailure{"the database does not accept WAL mode"};
        }
    } catch (const StorageFailure& failure) {
        error = "cannot use " + path_ + ": " + failure.message;
        return nullptr;
    }
    return connection;
}

bool SqliteDatabase::transaction(TransactionKind kind,
                                 const std::function<bool(SqlSession&)>& body) {
    if (kind == TransactionKind::write) {
        return writes_.run(
            body, [this](std::span<GroupCommit::Write* const> group) { writeGroup(group); });
    }
    std::string error;
    Connection* connection = connectionOfThisThread(error);
    if (!connection) {
        logFailure(error);
        return false;
    }
    try {
        connection->run("BEGIN");
        // A read changes nothing: its end needs no sync.
        body(*connection);
        connection->run("COMMIT");
        return true;
    } catch (const StorageFailure& failure) {
        logFailure(failure.message);
    } catch (const std::exception& failure) {
        logFailure(failure.what());
    }
    rollBack(*connection, "ROLLBACK");
    return false;
}

// One transaction for the whole group, each write inside a savepoint of its own: a write that
// refuses (its body returned false) or fails is rolled back to its savepoint and the others
// stay. The group commits once; when that fails, no write of it ran.
void SqliteDatabase::writeGroup(std::span<GroupCommit::Write* const> group) {
    std::string error;
    Connection* connection = connectionOfThisThread(error);
    if (!connection) {
        logFailure(error);
        return;
    }
    try {
        connection->run("BEGIN IMMEDIATE");
    } catch (const StorageFailure& failure) {
        logFailure(failure.message);
        return;
    }
    for (GroupCommit::Write* write : group) {
        try {
            connection->run("SAVEPOINT write");
        } catch (const StorageFailure& failure) {
            logFailure(failure.message);
            rollBack(*connection, "ROLLBACK");
            return;
        }
        bool keep = false;
        try {
            keep = (*write->body)(*connection);
            write->ran = true;
        } catch (const StorageFailure& failure) {
            logFailure(failure.message);
        } catch (const std::exception& failure) {
            logFailure(failure.what());
        }
        if (!keep && !rollBack(*connection, "ROLLBACK TO write")) {
            // The engine ended the transaction itself: nothing of the group is kept.
            for (GroupCommit::Write* undone : group) {
                undone->ran = false;
            }
            rollBack(*connection, "ROLLBACK");
            return;
        }
        try {
            connection->run("RELEASE write");
        } catch (const StorageFailure& failure) {
            logFailure(failure.message);
        }
    }
    try {
        connection->run("COMMIT");
    } catch (const StorageFailure& failure) {
        logFailure(failure.message);
        for (GroupCommit::Write* write : group) {
            write->ran = false;
        }
        rollBack(*connection, "ROLLBACK");
    }
}

bool SqliteDatabase::rollBack(Connection& connection, const char* statement) {
    try {
        connection.run(statement);
        return true;
    } catch (const StorageFailure&) {
        // Nothing is left open when the engine has already ended the transaction itself.
        return false;
    }
}
