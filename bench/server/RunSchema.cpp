// SPDX-License-Identifier: Apache-2.0
#include "bench/server/RunSchema.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include <pqxx/pqxx>

namespace {

// libpq's connection options, percent-encoded as a URI parameter: "-csearch_path=NAME".
std::string withSearchPath(const std::string& uri, const std::string& schema) {
    // A URI that already has a query takes the option after '&', any other after '?': "db?x=1"
    // gains "&options=...", plain "db" gains "?options=...".
    const char joint = uri.find('?') == std::string::npos ? '?' : '&';
    return uri + joint + "options=-csearch_path%3D" + schema;
}

// Keeps a report on one line when the library's message spans several; without a newline, find
// gives npos and substr returns the whole message.
std::string firstLine(const std::exception& failure) {
    const std::string message = failure.what();
    return message.substr(0, message.find('\n'));
}

}  // namespace

std::string benchPostgresUri() {
    for (const char* name : {"CENTRO_BENCH_POSTGRES_URI", "CENTRO_TEST_POSTGRES_URI"}) {
        // A variable that is set but empty counts as unset, so the next name is tried.
        if (const char* uri = std::getenv(name); uri && *uri) return uri;
    }
    return {};
}

std::unique_ptr<RunSchema> RunSchema::make(const std::string& uri, std::string& error) {
    // Lower-case letters, digits and underscores only: the name needs no quoting in the options.
    const std::string name = "bench_run_" + std::to_string(getpid()) + "_" +
                             std::to_string(std::random_device{}() % 1000000);
    try {
        pqxx::connection connection(uri);
        // nontransaction commits each statement by itself, so the schema exists at once with no
        // commit call.
        pqxx::nontransaction(connection).exec0("CREATE SCHEMA " + name);
    } catch (const std::exception& failure) {
        error = "cannot create a schema for the run: " + firstLine(failure);
        return nullptr;
    }
    // The constructor is private, out of make_unique's reach. An object exists only once its
    // schema does, so the destructor drops only what was created here.
    return std::unique_ptr<RunSchema>(new RunSchema(uri, name));
}

// uri_ reads the members, since the parameters are already moved from; this relies on the header
// declaring databaseUri_ and name_ before uri_.
RunSchema::RunSchema(std::string databaseUri, std::string name)
    : databaseUri_(std::move(databaseUri)),
      name_(std::move(name)),
      uri_(withSearchPath(databaseUri_, name_)) {}

RunSchema::~RunSchema() {
    // An exception leaving a destructor would end the program, so a failed drop is only reported.
    try {
        pqxx::connection connection(databaseUri_);
        pqxx::nontransaction(connection).exec0("DROP SCHEMA " + name_ + " CASCADE");
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "schema %s is left behind: %s\n", name_.c_str(),
                     firstLine(failure).c_str());
    }
}
