// SPDX-License-Identifier: Apache-2.0
#pragma once
// A test fixture that runs the real centro-server on a fresh database of the engine under test,
// and the account-making steps most server tests begin with.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/storage/SqlValue.h"
#include "tests/server/support/ApiClient.h"
#include "tests/server/support/FullCenter.h"
#include "tests/server/support/ServerProcess.h"
#include "tests/server/support/TestDatabase.h"
#include "tests/support/WireSamples.h"

class ServerTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override;
    // Stops the server: it must end with status 0 and without a sanitizer's report.
    void TearDown() override;

    // (Re)starts the server on the fixture's database, with no practical limit on calls without a
    // session; extra arguments go after these and win over them.
    void startServer(const std::vector<std::string>& extra = {},
                     const ServerProcess::Environment& environment = {});

    // User and credentials, without a centre, each answered 200: the user's id; a test failure
    // and 0 otherwise.
    std::int64_t createAccount(const std::string& email, const std::string& password);
    // User, credentials and centre, each answered 200; a test failure otherwise.
    Manager createManager(const std::string& email, const std::string& password = "clave-uno-1");
    // A client of the centre, answered 200; its id.
    std::int64_t createClient(const Manager& manager, const std::string& nombre,
                              const std::string& apellidos);
    std::int64_t createEquipment(const Manager& manager, const std::string& nombre);
    // Each of its requests answered 200; a test failure otherwise.
    FullCenter createFullCenter(const std::string& email,
                                const std::string& password = "clave-uno-1");

    // Runs one statement on the server's database, beside the running server.
    SqlRows runSql(const std::string& statement, std::vector<SqlValue> parameters = {});
    // The remittance's collection date moved to today, as if that day had come, and its
    // centre's data version advanced past every answer given before.
    void bringCollectionDay(std::int64_t remittance);

    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<ApiClient> api;
    // The sessions api's requests carry. They live in the database, so they outlast a restart.
    std::shared_ptr<SessionTokens> tokens = std::make_shared<SessionTokens>();
};

#define CENTRO_ENGINE_TESTS(suite)           \
    INSTANTIATE_TEST_SUITE_P(Engines, suite, \
                             ::testing::Values(Engine::sqlite, Engine::postgresql), EngineName())
