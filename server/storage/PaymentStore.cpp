// SPDX-License-Identifier: Apache-2.0
#include "server/storage/PaymentStore.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "model/AmountCents.h"
#include "server/domain/CalendarMonth.h"
#include "server/storage/ClientStore.h"

namespace {

// A client "c" of a query whose $4 is the key of the month was there that month.
constexpr std::string_view thereInMonth = "(c.created_month IS NULL OR c.created_month <= $4)";

// The fee of a client "c" in cents, 0 without a fee. Sums of it are cast back to BIGINT:
// PostgreSQL adds BIGINTs up into a NUMERIC.
constexpr std::string_view feeCents = "COALESCE(c.fee_cents, 0)";

}  // namespace

Outcome<std::int64_t> PaymentStore::create(SqlSession& sql, const Ownership& owner,
                                           std::int64_t clientId, std::int64_t mes,
                                           std::int64_t anio, std::optional<std::int64_t> cents) {
    const Outcome<std::int64_t> center = owner.client(clientId);
    if (!center.ok()) {
        return center.error();
    }
    // The unique key of client and month among the payments not voided decides, also between
    // concurrent requests.
    SqlValue amount;  // NULL: the client's fee
    if (cents) amount = *cents;
    const SqlRows rows = sql.query(
        "INSERT INTO payments (client_id, mes, anio, importe_cents) SELECT $1, $2, $3, "
        "COALESCE($4, " +
            std::string(feeCents) +
            ") FROM clients c WHERE c.id = $1 ON CONFLICT DO NOTHING RETURNING id",
        {clientId, mes, anio, amount});
    if (rows.empty()) {
        return Refusal::conflict("the client has already paid that month");
    }
    return rows.front().integer(0);
}

Outcome<Done> PaymentStore::voidPayment(SqlSession& sql, const Ownership& owner,
                                        std::int64_t paymentId) {
    const Outcome<std::int64_t> center = owner.livePayment(paymentId);
    if (!center.ok()) {
        return center.error();
    }
    // A void of the same payment at the same time finds it voided already.
    const SqlRows voided = sql.query(
        "UPDATE payments SET voided_at = CURRENT_TIMESTAMP WHERE id = $1 AND voided_at IS NULL"
        " RETURNING id",
        {paymentId});
    if (voided.empty()) {
        return Refusal::notFound("no such payment");
    }
    return Done{};
}

Outcome<std::vector<PaymentEntry>> PaymentStore::paid(SqlSession& sql, const Ownership& owner,
                                                      std::int64_t centerId, std::int64_t mes,
                                                      std::int64_t anio) {
    if (auto refused = owner.center(centerId)) {
        return *refused;
    }
    // A payment a debit links to was collected by direct debit.
    const SqlRows rows = sql.query(
        "SELECT p.id, p.importe_cents,"
        " EXISTS (SELECT 1 FROM debits d WHERE d.payment_id = p.id), " +
            std::string(ClientStore::columns) +
            " FROM payments p JOIN clients c ON c.id = p.client_id"
            " WHERE c.centre_id = $1 AND p.mes = $2 AND p.anio = $3"
            " AND p.voided_at IS NULL" +
            std::string(ClientStore::alphabeticalOrder),
        {centerId, mes, anio});
    std::vector<PaymentEntry> payments;
    payments.reserve(rows.size());
    for (const SqlRow& row : rows) {
        payments.push_back({row.integer(0),
                            ClientStore::readClient(row, 3),
                            mes,
                            anio,
                            row.integer(1),
                            row.boolean(2) ? "domiciliacion" : "manual",
                            {}});
    }
    return payments;
}

Outcome<std::vector<PaymentEntry>> PaymentStore::pending(SqlSession& sql, const Ownership& owner,
                                                         std::int64_t centerId, std::int64_t mes,
                                                         std::int64_t anio) {
    if (auto refused = owner.center(centerId)) {
        return *refused;
    }
    // The client's debit of the month that was not returned is unique (live_debit_of_month).
    const SqlRows rows =
        sql.query("SELECT " + std::string(feeCents) +
                      ", (SELECT r.fecha_cobro FROM debits d JOIN remittances r"
                      " ON r.id = d.remittance_id WHERE d.client_id = c.id AND d.anio = $3"
                      " AND d.mes = $2 AND d.returned_at IS NULL), " +
                      std::string(ClientStore::columns) +
                      " FROM clients c WHERE c.centre_id = $1 AND " + std::string(thereInMonth) +
                      " AND NOT EXISTS (SELECT 1 FROM payments p"
                      " WHERE p.client_id = c.id AND p.mes = $2 AND p.anio = $3"
                      " AND p.voided_at IS NULL)" +
                      std::string(ClientStore::alphabeticalOrder),
                  {centerId, mes, anio, CalendarMonth{mes, anio}.key()});
    std::vector<PaymentEntry> payments;
    payments.reserve(rows.size());
    for (const SqlRow& row : rows) {
        PaymentEntry& payment = payments.emplace_back(
            PaymentEntry{0, ClientStore::readClient(row, 2), mes, anio, row.integer(0), {}, {}});
        if (!row.isNull(1)) payment.enRemesa = row.text(1);
    }
    return payments;
}

Outcome<MonthSummary> PaymentStore::summary(SqlSession& sql, const Ownership& owner,
                                            std::int64_t centerId, std::int64_t mes,
                                            std::int64_t anio) {
    if (auto refused = owner.center(centerId)) {
        return *refused;
    }
    // One pass over the centre's clients, whose rows hold their fees, in groups: paid (1) are
    // the clients with the month's payment, whenever they were created; pending (0) the others
    // who were there that month; the rest (NULL) are left out. Whether a client paid is asked of
    // the month's live payments, not joined to them, so that the engine answers it from an index,
    // per client or from one read of the month; a join planned on a wrong guess of the tables'
    // sizes (PostgreSQL's before its first statistics) compared every client with every payment.
    MonthSummary summary;
    sql.eachRow(
        "SELECT CASE WHEN EXISTS (SELECT 1 FROM payments p WHERE p.client_id = c.id"
        " AND p.mes = $2 AND p.anio = $3 AND p.voided_at IS NULL) THEN 1"
        " WHEN " +
            std::string(thereInMonth) + " THEN 0 END, COUNT(*), CAST(SUM(" + std::string(feeCents) +
            ") AS BIGINT) FROM clients c WHERE c.centre_id = $1 GROUP BY 1",
        {centerId, mes, anio, CalendarMonth{mes, anio}.key()}, [&](const SqlRowView& row) {
            if (std::holds_alternative<std::monostate>(row.value(0))) return;
            if (row.integer(0) == 1) {
                summary.pagados = row.integer(1);
            } else {
                summary.pendientes = row.integer(1);
                summary.importePendiente = amountOfCents(row.integer(2));
            }
        });
    // What the month's payments keep, whatever the fees are now.
    if (summary.pagados > 0) {
        const SqlRows paid = sql.query(
            "SELECT CAST(COALESCE(SUM(p.importe_cents), 0) AS BIGINT) FROM payments p"
            " JOIN clients c ON c.id = p.client_id"
            " WHERE c.centre_id = $1 AND p.mes = $2 AND p.anio = $3 AND p.voided_at IS NULL",
            {centerId, mes, anio});
        summary.importePagado = amountOfCents(paid.at(0).integer(0));
    }
    return summary;
}

Outcome<std::vector<ClientDebt>> PaymentStore::debts(SqlSession& sql, const Ownership& owner,
                                                     std::int64_t centerId, CalendarMonth current) {
    if (auto refused = owner.center(centerId)) {
        return *refused;
    }
    // The centre's clients with the months they have paid, a row per year up to the current one
    // (a bit per month), oldest first; a client without any payment comes once, without a year.
    struct Year {
        std::int64_t anio;
        std::uint64_t months;
    };
    std::vector<ClientDebt> debts;
    bool reading = false;  // whether a client's rows have come
    std::int64_t client = 0;
    std::optional<std::int64_t> createdMonth;
    std::vector<Year> years;  // of the client being read, months after the current one left out
    const auto close = [&] {
        const auto paidOf = [&](CalendarMonth month) {
            for (const Year& year : years) {
                if (year.anio == month.anio) return (year.months >> (month.mes - 1) & 1) != 0;
            }
            return false;
        };
        // A client from before creation months were kept starts at its first payment, or now.
        CalendarMonth first = current;
        if (createdMonth) {
            first = CalendarMonth::fromKey(*createdMonth);
        } else if (const auto paid = std::find_if(years.begin(), years.end(),
                                                  [](const Year& year) { return year.months; });
                   paid != years.end()) {
            first = {std::countr_zero(paid->months) + 1, paid->anio};
        }
        ClientDebt debt{client, {}};
        for (CalendarMonth month = first; month.key() <= current.key(); month = month.next()) {
            if (!paidOf(month)) debt.meses.push_back({month.mes, month.anio});
        }
        if (!debt.meses.empty()) debts.push_back(std::move(debt));
        years.clear();
    };
    const std::uint64_t untilCurrent = (std::uint64_t{1} << current.mes) - 1;
    sql.eachRow(
        "SELECT c.id, c.created_month, m.anio, m.months FROM clients c"
        " LEFT JOIN paid_months m ON m.client_id = c.id AND m.anio <= $2"
        " WHERE c.centre_id = $1 ORDER BY c.id, m.anio",
        {centerId, current.anio}, [&](const SqlRowView& row) {
            if (const std::int64_t id = row.integer(0); !reading || id != client) {
                if (reading) close();
                reading = true;
                client = id;
                const bool dated = !std::holds_alternative<std::monostate>(row.value(1));
                createdMonth = dated ? std::optional(row.integer(1)) : std::nullopt;
            }
            if (std::holds_alternative<std::monostate>(row.value(2))) return;
            const std::int64_t anio = row.integer(2);
            auto months = static_cast<std::uint64_t>(row.integer(3));
            if (anio == current.anio) months &= untilCurrent;
            years.push_back({anio, months});
        });
    if (reading) close();
    return debts;
}
