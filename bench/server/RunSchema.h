// SPDX-License-Identifier: Apache-2.0
#pragma once
// A schema of one benchmark run's own in the PostgreSQL database a URI names, made when the run
// starts and dropped, with all it holds, when it ends; the run's connections open with it first
// on their search path. So a run measures exactly the rows it seeds, whatever earlier runs or
// anyone else keep in that database, and leaves nothing behind. It needs only the right to
// create a schema in the database, which its owner has.

#include <memory>
#include <string>

// The PostgreSQL the server benchmarks are given: CENTRO_BENCH_POSTGRES_URI, or else
// CENTRO_TEST_POSTGRES_URI; empty when neither names one.
std::string benchPostgresUri();

class RunSchema {
public:
    // Empty, with the reason in error, when the schema cannot be made.
    static std::unique_ptr<RunSchema> make(const std::string& uri, std::string& error);
    ~RunSchema();
    RunSchema(const RunSchema&) = delete;
    RunSchema& operator=(const RunSchema&) = delete;

    // The database's URI, its connections working in this schema.
    const std::string& uri() const { return uri_; }

private:
    RunSchema(std::string databaseUri, std::string name);

    std::string databaseUri_;
    std::string name_;
    std::string uri_;
};
