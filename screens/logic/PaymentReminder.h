// SPDX-License-Identifier: Apache-2.0
#pragma once
// The reminder to the clients who have not paid a month, as mailto: links for the desktop's mail
// program, each message from the centre's own address to itself with the clients in BCC: to those
// who are to pay, that the fee is pending; to those a remittance of the month debits, the
// pre-notification of the amount and the day; and the clients it cannot reach, who have no
// e-mail address.

#include "model/Client.h"
#include "screens/logic/MonthDebits.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

struct PaymentReminder {
    // To the clients without a debit of the month: "Cuota pendiente de M/YYYY". Percent-encoded
    // UTF-8 (all but letters, digits, "-._~", '@' and ','); empty when none of them has an
    // address.
    std::string link;
    // To the clients with a debit of the month: "Aviso de cargo de la cuota de M/YYYY", saying
    // what is debited and when. One message per set of debits an address is told of (clients of
    // one fee and one remittance share a message), ordered by day and amount.
    std::vector<std::string> debitNotices;
    std::vector<std::string> withoutEmail;  // the row texts of the others, in the given order
};

// `debits`: the month's debits that stand, by client id. Each address is written once per
// message, without the blanks around it; every text is signed by the centre.
PaymentReminder paymentReminder(const std::string& centerEmail, const std::string& centerName,
                                std::span<const ClientRef> pending, std::int64_t month,
                                std::int64_t year,
                                const std::map<std::int64_t, MonthDebit>& debits = {});
