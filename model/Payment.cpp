// SPDX-License-Identifier: Apache-2.0
#include "model/Payment.h"

#include <utility>

#include "model/JsonKeys.h"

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

// The client of a payment: embedded whole in the lists, only its id in the registration body.
// A payment whose client was taken away still writes a whole body, with client id 0.
struct EmbeddedClient {
    static bool read(jsonread::Value& value, ClientRef& out) {
        std::optional<ClientRef> client = readEmbeddedClient(value);
        if (!client) return false;
        out = std::move(*client);
        return true;
    }
    static JsonBody write(const ClientRef& client) {
        return {{"idAbonado", client ? client->idAbonado : 0}};
    }
};

// The registration body writes month and year as strings and leaves the payment's id out; the
// paid list carries every key, the pending list every key but the payment's id, which it
// leaves unread whatever it holds.
enum : Forms { body = 1, paid = 2, pending = 4 };
constexpr Forms everywhere = body | paid | pending;

constexpr auto paymentKeys =
    table(key("idPagoAbonado", &Payment::idPagoAbonado, paid),
          key<EmbeddedClient>("idAbonado", &Payment::idAbonado, everywhere),
          key<DecimalText>("mes", &Payment::mes, everywhere),
          key<DecimalText>("anio", &Payment::anio, everywhere));

template <Forms form>
std::optional<PaymentRef> readPayment(jsonread::Value& value) {
    auto payment = std::make_shared<Payment>(0, nullptr, 0, 0);
    if (!read<paymentKeys, form>(value, *payment)) return std::nullopt;
    return payment;
}

}  // namespace

std::string Payment::jsonRepresentation() const { return write<paymentKeys, body>(*this); }

// The clients of a list are read into one pool (model/RecordPool.h).
std::optional<std::vector<PaymentRef>> readPaidPayments(simdjson::ondemand::value value) {
    RecordPool<Client>::Scope clients;
    return jsonread::readList<PaymentRef>(value, readPayment<paid>);
}

std::optional<std::vector<PaymentRef>> readPendingPayments(simdjson::ondemand::value value) {
    RecordPool<Client>::Scope clients;
    return jsonread::readList<PaymentRef>(value, readPayment<pending>);
}
