// SPDX-License-Identifier: Apache-2.0
#pragma once
// Two centro-server processes on one PostgreSQL database: the fixture's server and a second one,
// for what the database must decide between servers. Instantiated for PostgreSQL only.

#include <memory>

#include "tests/server/support/ServerFixture.h"

class TwoServerTest : public ServerTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A client of the second server with the sessions of the first's.
    ApiClient secondApi() const { return ApiClient(second->port(), tokens); }

    std::unique_ptr<ServerProcess> second;
};

#define CENTRO_TWO_SERVER_TESTS(suite) \
    INSTANTIATE_TEST_SUITE_P(Servers, suite, ::testing::Values(Engine::postgresql), EngineName())
