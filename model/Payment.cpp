#include "model/Payment.h"

#include <utility>

#include "model/JsonRead.h"
#include "model/JsonWrite.h"

Payment::Payment(std::int64_t idPagoAbonado, ClientRef idAbonado, std::int64_t mes,
                 std::int64_t anio)
    : idPagoAbonado(idPagoAbonado), idAbonado(std::move(idAbonado)), mes(mes), anio(anio) {}

PaymentRef Payment::make(std::int64_t idPagoAbonado, ClientRef idAbonado, std::int64_t mes,
                         std::int64_t anio) {
    if (!idAbonado) return nullptr;
    return std::make_shared<Payment>(idPagoAbonado, std::move(idAbonado), mes, anio);
}

std::string Payment::jsonRepresentation() const {
    return prettyJson({
        // A payment whose client was taken away still writes a whole body, with client id 0.
        {"idAbonado", JsonBody{{"idAbonado", idAbonado ? idAbonado->idAbonado : 0}}},
        {"mes", std::to_string(mes)},
        {"anio", std::to_string(anio)},
    });
}

namespace {

using namespace jsonread;

// The paid list's members; the pending list reads only the first three and leaves
// "idPagoAbonado" unread, whatever it holds.
constexpr Names<4> paidNames = {"idAbonado", "mes", "anio", "idPagoAbonado"};
constexpr Names<3> pendingNames = {"idAbonado", "mes", "anio"};

template <std::size_t N>
std::optional<PaymentRef> readPayment(Value& value, const Names<N>& names) {
    ClientRef client;
    std::int64_t idPagoAbonado = 0;
    std::int64_t mes = 0;
    std::int64_t anio = 0;
    const auto seen = readMembers(value, names, [&](int index, Value& member) {
        switch (index) {
            case 0: {
                std::optional<ClientRef> embedded = readEmbeddedClient(member);
                if (!embedded) return false;
                client = std::move(*embedded);
                return true;
            }
            case 1: return readInteger(member, mes);
            case 2: return readInteger(member, anio);
            default: return readInteger(member, idPagoAbonado);
        }
    });
    if (!seen || *seen != firstMembers(names.size())) return std::nullopt;
    return std::make_shared<Payment>(idPagoAbonado, std::move(client), mes, anio);
}

}  // namespace

std::optional<std::vector<PaymentRef>> readPaidPayments(simdjson::ondemand::value value) {
    return readList<PaymentRef>(value, [](Value& item) { return readPayment(item, paidNames); });
}

std::optional<std::vector<PaymentRef>> readPendingPayments(simdjson::ondemand::value value) {
    return readList<PaymentRef>(value, [](Value& item) { return readPayment(item, pendingNames); });
}
