// SPDX-License-Identifier: Apache-2.0
#include "tests/server/support/TestDatabase.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <random>

#include <unistd.h>
#include <pqxx/pqxx>

namespace {

// The URI with its database name replaced: postgresql://user@host/NAME?options.
std::string withDatabase(const std::string& uri, const std::string& name) {
    const std::size_t scheme = uri.find("://");
    const std::size_t path = uri.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    const std::size_t query = uri.find('?');
    if (path == std::string::npos || (query != std::string::npos && path > query)) {
        const std::size_t end = query == std::string::npos ? uri.size() : query;
        return uri.substr(0, end) + "/" + name + uri.substr(end);
    }
    const std::size_t end = query == std::string::npos ? uri.size() : query;
    return uri.substr(0, path + 1) + name + uri.substr(end);
}

std::string newFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "centro-server-test.XXXXXX").string();
    // mkdtemp writes the chosen name over the six X in place, so pattern then holds the real
    // folder.
    if (!mkdtemp(pattern.data())) {
        return {};
    }
    return pattern;
}

}  // namespace

std::string engineName(Engine engine) { return engine == Engine::sqlite ? "sqlite" : "postgresql"; }

bool TestDatabase::available(Engine engine) {
    const char* admin = std::getenv("CENTRO_TEST_POSTGRES_URI");
    // A variable that is set but empty counts as not set.
    return engine == Engine::sqlite || (admin && *admin);
}

std::unique_ptr<TestDatabase> TestDatabase::make(Engine engine, std::string& failure) {
    std::unique_ptr<TestDatabase> database(new TestDatabase());
    database->folder_ = newFolder();
    if (database->folder_.empty()) {
        failure = "cannot make a temporary folder";
        return nullptr;
    }
    if (engine == Engine::sqlite) {
        database->location_ = database->folder_ + "/centro.sqlite3";
        return database;
    }
    const char* admin = std::getenv("CENTRO_TEST_POSTGRES_URI");
    if (!available(engine)) {
        failure = postgresMissing;
        return nullptr;
    }
    // The process id separates test programs running at the same time, the counter separates
    // databases within one program, and the random part helps when a process id comes round again.
    static std::atomic<int> counter{0};
    database->postgresName_ = "centro_test_" + std::to_string(getpid()) + "_" +
                              std::to_string(counter++) + "_" +
                              std::to_string(std::random_device{}() % 100000);
    database->postgresAdminUri_ = admin;
    try {
        pqxx::connection connection(admin);
        // PostgreSQL refuses CREATE DATABASE inside a transaction block, hence the nontransaction.
        // The same holds for DROP DATABASE in the destructor.
        pqxx::nontransaction create(connection);
        create.exec0("CREATE DATABASE " + create.quote_name(database->postgresName_));
    } catch (const std::exception& error) {
        failure = std::string("cannot create a PostgreSQL database: ") + error.what();
        // With the name cleared, the destructor doesn't try to drop a database that was not
        // created; it still removes the folder.
        database->postgresName_.clear();
        return nullptr;
    }
    database->location_ = withDatabase(admin, database->postgresName_);
    return database;
}

TestDatabase::~TestDatabase() {
    if (!postgresName_.empty()) {
        // An exception leaving a destructor would end the test program.
        try {
            pqxx::connection connection(postgresAdminUri_);
            pqxx::nontransaction drop(connection);
            drop.exec0("DROP DATABASE IF EXISTS " + drop.quote_name(postgresName_) +
                       " WITH (FORCE)");
        } catch (const std::exception&) {
            // A database left behind goes with the test server's own data folder.
        }
    }
    if (!folder_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}
