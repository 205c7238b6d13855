// SPDX-License-Identifier: Apache-2.0
#pragma once
// The reminder to the clients who have not paid a month: one message from the centre's own
// address to itself with the clients in BCC, as a mailto: link for the desktop's mail program,
// and the clients it cannot reach, who have no e-mail address.

#include "model/Client.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct PaymentReminder {
    // Percent-encoded UTF-8 (all but letters, digits, "-._~", '@' and ','); empty when no client
    // has an address.
    std::string link;
    std::vector<std::string> withoutEmail;  // the row texts of the others, in the given order
};

// Subject "Cuota pendiente de M/YYYY" and a short text signed by the centre. Each address is
// written once, without the blanks around it.
PaymentReminder paymentReminder(const std::string& centerEmail, const std::string& centerName,
                                std::span<const ClientRef> pending, std::int64_t month,
                                std::int64_t year);
