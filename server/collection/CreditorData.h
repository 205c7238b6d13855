// SPDX-License-Identifier: Apache-2.0
#pragma once
// The creditor data of a centre that collects by direct debit: who the bank pays, under which
// creditor identifier, into which account.

#include <cstdint>
#include <string>

struct CreditorData {
    std::int64_t idCentro = 0;
    std::string titular;                // the account holder, the file's creditor name
    std::string identificadorAcreedor;  // AT-02, kept normalised: "ES77000B85626240"
    std::string iban;                   // kept normalised, without spaces
    std::string bic;                    // empty when not known
};
