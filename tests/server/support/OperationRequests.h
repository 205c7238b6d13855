// SPDX-License-Identifier: Apache-2.0
#pragma once
// One good request of every operation of the operations table, on a centre with one of
// everything: the tests that hold each operation to a rule (authorisation, sessions, bad bodies,
// the application's requests) loop over these, so a new operation is one row here.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/Operations.h"
#include "tests/server/support/FullCenter.h"

// NOLINTNEXTLINE(bugprone-exception-escape): its implicit moves are its members', all noexcept.
struct OperationRequest {
    const Operation* operation = nullptr;
    std::vector<std::int64_t> pieces;  // the path's, in order
    nlohmann::json body = nullptr;     // null when none is sent
    std::int64_t user = 0;             // the idUsuario header; 0 when none is sent

    std::string path() const { return operation->pathWith(pieces); }
    std::string bodyText() const { return body.is_null() ? "" : body.dump(2); }
};

// The request of each operation, in the table's order, as the centre's manager sends it; the
// account operations as the account creation sends them: user creation, credential creation for
// the user without credentials, sign-in as the manager. Sent alone, each is served (the centre
// creation with 409: the manager has one); the payment is of July 2024, a month not paid yet.
// An operation of the table without its row is a test failure.
std::vector<OperationRequest> operationRequests(const FullCenter& centre);
