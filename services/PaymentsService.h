// SPDX-License-Identifier: Apache-2.0
#pragma once
// Monthly payments of a centre's clients on the backend ("/api/pagos"). idUser is the acting
// user, sent as the idUsuario header; month and year travel only in the path.

#include <cstdint>
#include <optional>
#include <vector>

#include "model/MonthMoney.h"
#include "model/Payment.h"
#include "model/TypedId.h"
#include "services/Loaded.h"

class PaymentsService {
public:
    // GET /api/pagos/pendientes/<idCenter>/<month>/<year>: the clients who have not paid that
    // month, as payments with id 0, in the backend's order; nothing when they could not be read
    // (never part of a list).
    static Loaded<std::vector<PaymentRef>> getPendingPayments(CenterId idCenter, UserId idUser,
                                                              std::int64_t month,
                                                              std::int64_t year);

    // GET /api/pagos/abonados/<idCenter>/<month>/<year>: the payments registered for that month,
    // in the backend's order; nothing when they could not be read.
    static Loaded<std::vector<PaymentRef>> getPaidPayments(CenterId idCenter, UserId idUser,
                                                           std::int64_t month, std::int64_t year);

    // POST /api/pagos/crear with the payment body. True exactly on 200; the answer's body is not
    // read, so the payment's id is not learnt.
    static bool createPayment(UserId idUser, const PaymentRef& payment);

    // GET /api/pagos/resumen/<idCenter>/<month>/<year>: the month's paid and pending counts and
    // amounts; nothing when they could not be read.
    static Loaded<MonthSummary> getMonthSummary(CenterId idCenter, UserId idUser,
                                                std::int64_t month, std::int64_t year);

    // GET /api/pagos/deudas/<idCenter>: the clients who owe, each with the months owed up to
    // the current one, oldest first; nothing when they could not be read.
    static Loaded<std::vector<ClientDebt>> getDebts(CenterId idCenter, UserId idUser);
    // DELETE /api/pagos/<idPagoAbonado>: the payment is voided and the client's month is pending
    // again. True exactly on 200.
    static bool voidPayment(UserId idUser, const PaymentRef& payment);
};
