// SPDX-License-Identifier: Apache-2.0
#include "services/PaymentsService.h"

#include "services/FlagExchange.h"
#include "services/RequestFrame.h"

namespace {

// Lists, totals, registers and voids a centre's payments, each request naming the acting user. The
// two month lists differ in operation and reader alone, so both go through monthList; the other
// reads call RequestFrame::load directly. A failed read keeps its status in the Loaded value,
// whereas the writes reduce to a bool that cannot tell a refusal from a lost connection.
template <class Reader>
Loaded<std::vector<PaymentRef>> monthList(const Operation& list, CenterId idCenter, UserId idUser,
                                          std::int64_t month, std::int64_t year, Reader reader) {
    // The pieces fill the path in this order, month and year both as plain integers, so swapping
    // them would still compile: centre 7, March 2025 ends in /7/3/2025.
    return RequestFrame::load(FrameRequest::to(list, {idCenter, month, year}).actingUser(idUser),
                              reader);
}

}  // namespace

Loaded<std::vector<PaymentRef>> PaymentsService::getPendingPayments(CenterId idCenter,
                                                                    UserId idUser,
                                                                    std::int64_t month,
                                                                    std::int64_t year) {
    return monthList(api::getPendingPayments, idCenter, idUser, month, year, readPendingPayments);
}

Loaded<std::vector<PaymentRef>> PaymentsService::getPaidPayments(CenterId idCenter, UserId idUser,
                                                                 std::int64_t month,
                                                                 std::int64_t year) {
    return monthList(api::getPaidPayments, idCenter, idUser, month, year, readPaidPayments);
}

bool PaymentsService::createPayment(UserId idUser, const PaymentRef& payment) {
    return flagExchange(
        FrameRequest::with(api::createPayment, payment->jsonRepresentation()).actingUser(idUser));
}

Loaded<MonthSummary> PaymentsService::getMonthSummary(CenterId idCenter, UserId idUser,
                                                      std::int64_t month, std::int64_t year) {
    return RequestFrame::load(
        FrameRequest::to(api::getMonthSummary, {idCenter, month, year}).actingUser(idUser),
        readMonthSummary);
}

Loaded<std::vector<ClientDebt>> PaymentsService::getDebts(CenterId idCenter, UserId idUser) {
    return RequestFrame::load(FrameRequest::to(api::getDebts, {idCenter}).actingUser(idUser),
                              readClientDebts);
}

bool PaymentsService::voidPayment(UserId idUser, const PaymentRef& payment) {
    // Only the id travels, so payment must be a registered one: those from getPendingPayments
    // carry id 0.
    return flagExchange(
        FrameRequest::to(api::voidPayment, {payment->idPagoAbonado}).actingUser(idUser));
}
