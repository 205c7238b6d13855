#include "server/storage/SqliteDatabase.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <string_view>

#include <sqlite3.h>

#include "server/storage/SchemaMigration.h"

namespace {

constexpr int busyTimeoutMilliseconds = 5000;

// The schema, one statement per step (see SchemaMigration.h).
constexpr std::array<std::string_view, 13> schema = {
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
};

void logFailure(std::string_view what) {
    std::fprintf(stderr, "storage: %.*s\n", static_cast<int>(what.size()), what.data());
}

}  // namespace

// One sqlite3 handle with its prepared statements, used by one thread only.
class SqliteDatabase::Connection final : public SqlSession {
public:
    Connection(sqlite3* handle) : handle_(handle) {}
    ~Connection() override {
        for (auto& [sql, statement] : statements_) {
            sqlite3_finalize(statement);
        }
        sqlite3_close_v2(handle_);
    }

    using SqlSession::query;
    SqlRows query(std::string_view sql, std::span<const SqlValue> parameters) override {
        sqlite3_stmt* statement = prepared(sql);
        bind(statement, parameters);
        SqlRows rows;
        for (;;) {
            const int step = sqlite3_step(statement);
            if (step == SQLITE_DONE) {
                break;
            }
            if (step != SQLITE_ROW) {
                const std::string message = sqlite3_errmsg(handle_);
                sqlite3_reset(statement);
                sqlite3_clear_bindings(statement);
                throw StorageFailure{message};
            }
            rows.push_back(row(statement));
        }
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return rows;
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

    static SqlRow row(sqlite3_stmt* statement) {
        SqlRow row;
        const int count = sqlite3_column_count(statement);
        row.columns.reserve(static_cast<std::size_t>(count));
        for (int column = 0; column < count; ++column) {
            switch (sqlite3_column_type(statement, column)) {
                case SQLITE_INTEGER:
                    row.columns.emplace_back(
                        static_cast<std::int64_t>(sqlite3_column_int64(statement, column)));
                    break;
                case SQLITE_FLOAT:
                    row.columns.emplace_back(sqlite3_column_double(statement, column));
                    break;
                case SQLITE_NULL: row.columns.emplace_back(std::monostate{}); break;
                default: {
                    const auto* bytes =
                        reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
                    const int size = sqlite3_column_bytes(statement, column);
                    row.columns.emplace_back(
                        std::string(bytes ? bytes : "", static_cast<std::size_t>(size)));
                }
            }
        }
        return row;
    }

    sqlite3* handle_;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

SqliteDatabase::SqliteDatabase(std::string path) : path_(std::move(path)) {}

SqliteDatabase::~SqliteDatabase() = default;

std::unique_ptr<SqliteDatabase> SqliteDatabase::open(const std::string& path, std::string& error) {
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
    if (!migrateSchema(*database, schema, error)) {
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
        for (const char* pragma : pragmas) {
            connection->run(pragma);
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
    std::string error;
    Connection* connection = connectionOfThisThread(error);
    if (!connection) {
        logFailure(error);
        return false;
    }
    std::unique_lock<std::mutex> writer;
    if (kind == TransactionKind::write) {
        writer = std::unique_lock(writerMutex_);
    }
    try {
        connection->run(kind == TransactionKind::write ? "BEGIN IMMEDIATE" : "BEGIN");
    } catch (const StorageFailure& failure) {
        logFailure(failure.message);
        return false;
    }
    try {
        if (body(*connection)) {
            connection->run("COMMIT");
        } else {
            connection->run("ROLLBACK");
        }
        return true;
    } catch (const StorageFailure& failure) {
        logFailure(failure.message);
    } catch (const std::exception& failure) {
        logFailure(failure.what());
    }
    try {
        connection->run("ROLLBACK");
    } catch (const StorageFailure&) {
        // Nothing is left open when the engine has already ended the transaction itself.
    }
    return false;
}
