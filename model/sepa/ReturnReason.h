// SPDX-License-Identifier: Apache-2.0
#pragma once
// The reasons a bank gives for a debit it returns.

#include <span>
#include <string_view>

namespace sepa {

struct ReturnReason {
    std::string_view code;   // "AM04"
    std::string_view words;  // what the screens show: "Saldo insuficiente"
    bool endsMandate;        // the mandate cannot be used again as it is
};

// Every reason Centro takes, in the order the screens list them.
std::span<const ReturnReason> returnReasons();

// The reason of a code, or none for a code not in the list.
const ReturnReason* findReturnReason(std::string_view code);

}  // namespace sepa
