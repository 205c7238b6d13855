// SPDX-License-Identifier: Apache-2.0
#include "model/Payment.h"

#include <utility>

#include "model/JsonKeys.h"

// Does not check the client, so readPayment can start from an empty one; in the initialisers the
// names in parentheses are the parameters, not the members.
Payment::Payment(std::int64_t idPagoAbonado, ClientRef idAbonado, std::int64_t mes,
                 std::int64_t anio)
    : idPagoAbonado(idPagoAbonado), idAbonado(std::move(idAbonado)), mes(mes), anio(anio) {}

PaymentRef Payment::make(std::int64_t idPagoAbonado, ClientRef idAbonado, std::int64_t mes,
                         std::int64_t anio) {
    if (!idAbonado) return nullptr;
    return std::make_shared<Payment>(idPagoAbonado, std::move(idAbonado), mes, anio);
}

namespace {

using namespace jsonkeys;

template <Forms form>
std::optional<PaymentRef> readPayment(jsonread::Value& value) {
    // Built directly because make() refuses a missing client; the read then fills it, idAbonado
    // being a known key of both lists. The id 0 given here is what a pending payment keeps.
    auto payment = std::make_shared<Payment>(0, nullptr, 0, 0);
    if (!read<PaymentKeys<>::table, form, PaymentForms::known>(value, *payment)) {
        return std::nullopt;
    }
    return payment;
}

}  // namespace

std::string Payment::jsonRepresentation() const {
    return write<PaymentKeys<>::table, PaymentForms::body>(*this);
}

// The clients of a list are read into one pool (model/RecordPool.h).
std::optional<std::vector<PaymentRef>> readPaidPayments(simdjson::ondemand::value value) {
    // A named local, so that it lasts until readList has returned; an unnamed temporary would end
    // before the first element is read.
    RecordPool<Client>::Scope clients;
    return jsonread::readList<PaymentRef>(value, readPayment<PaymentForms::paid>);
}

std::optional<std::vector<PaymentRef>> readPendingPayments(simdjson::ondemand::value value) {
    RecordPool<Client>::Scope clients;
    return jsonread::readList<PaymentRef>(value, readPayment<PaymentForms::pending>);
}
