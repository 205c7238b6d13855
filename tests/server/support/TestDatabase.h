// SPDX-License-Identifier: Apache-2.0
#pragma once
// A fresh, empty database for one test fixture, on either engine: an SQLite file in a new
// temporary folder, or a new database on the PostgreSQL server named by
// CENTRO_TEST_POSTGRES_URI. Removed again when the fixture ends.

#include <memory>
#include <ostream>
#include <string>

enum class Engine { sqlite, postgresql };

std::string engineName(Engine engine);
inline std::ostream& operator<<(std::ostream& out, Engine engine) {
    return out << engineName(engine);
}

class TestDatabase {
public:
    // False for PostgreSQL when CENTRO_TEST_POSTGRES_URI is not set; the reason goes to the
    // test's skip message.
    static bool available(Engine engine);
    static constexpr const char* postgresMissing =
        "CENTRO_TEST_POSTGRES_URI is not set: no PostgreSQL to test against (scripts/test "
        "starts one)";

    // Empty, with the reason in failure, when the database cannot be made.
    static std::unique_ptr<TestDatabase> make(Engine engine, std::string& failure);
    ~TestDatabase();

    // What centro-server takes as --database.
    const std::string& location() const { return location_; }
    // The PostgreSQL database's name; empty for SQLite.
    const std::string& postgresName() const { return postgresName_; }
    // A folder of this fixture's own, removed with it.
    const std::string& folder() const { return folder_; }

private:
    TestDatabase() = default;

    std::string location_;
    std::string folder_;
    std::string postgresAdminUri_;
    std::string postgresName_;
};

// Parameter names for engine-parameterised tests: "sqlite", "postgresql".
struct EngineName {
    template <class Info>
    std::string operator()(const Info& info) const {
        return engineName(info.param);
    }
};
