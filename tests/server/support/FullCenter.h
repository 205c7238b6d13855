// SPDX-License-Identifier: Apache-2.0
#pragma once
// The records a server test starts from, by their ids.

#include <cstdint>
#include <string>

// A manager with its centre, as the account creation screen leaves it.
struct Manager {
    std::int64_t user = 0;
    std::int64_t centre = 0;
};

// A manager's centre with one of everything: a client with its fee, an equipment item reserved
// for that client on 1 June 2024 from 10:00 to 11:00, and the client's payment of June 2024;
// the centre's creditor data, the client's mandate and a remittance of the current month with
// the client's debit, made for the earliest collection day the server takes and that day then
// moved to today, so that it can be collected.
// Beside it, a user whose account creation stopped before its credentials.
struct FullCenter {
    static constexpr int mes = 6;
    static constexpr int anio = 2024;

    Manager manager;
    std::string email;
    std::string password;
    std::int64_t client = 0;
    std::int64_t item = 0;
    std::int64_t reservation = 0;
    std::int64_t payment = 0;
    std::int64_t remittance = 0;
    std::int64_t debit = 0;
    std::int64_t userWithoutCredentials = 0;
};
