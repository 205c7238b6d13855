#include "services/PaymentsService.h"

#include "services/FlagExchange.h"
#include "services/RequestFrame.h"

#include <string_view>

namespace {

constexpr const char* root = "/api/pagos";

template <class Reader>
std::vector<PaymentRef> monthList(std::string_view list, std::int64_t idCenter, std::int64_t idUser,
                                  std::int64_t month, std::int64_t year, Reader reader) {
    return RequestFrame::exchange(
        FrameRequest::get({root, list, idCenter, "/", month, "/", year}).actingUser(idUser),
        std::vector<PaymentRef>{}, {}, reader);
}

}  // namespace

std::vector<PaymentRef> PaymentsService::getPendingPayments(std::int64_t idCenter,
                                                            std::int64_t idUser, std::int64_t month,
                                                            std::int64_t year) {
    return monthList("/pendientes/", idCenter, idUser, month, year, readPendingPayments);
}

std::vector<PaymentRef> PaymentsService::getPaidPayments(std::int64_t idCenter, std::int64_t idUser,
                                                         std::int64_t month, std::int64_t year) {
    return monthList("/abonados/", idCenter, idUser, month, year, readPaidPayments);
}

bool PaymentsService::createPayment(std::int64_t idUser, PaymentRef payment) {
    return flagExchange(
        FrameRequest::post({root, "/crear"}, payment->jsonRepresentation()).actingUser(idUser));
}
