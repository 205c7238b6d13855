// SPDX-License-Identifier: Apache-2.0
#pragma once
// One client's fee paid for one month of one year.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <simdjson.h>

#include "model/Client.h"
#include "model/CollectionValues.h"
#include "model/JsonKeys.h"

class Payment;
using PaymentRef = std::shared_ptr<Payment>;

class Payment {
public:
    std::int64_t idPagoAbonado = 0;  // 0 while being registered and in the pending list
    ClientRef idAbonado;             // the whole client, shared; never empty
    std::int64_t mes = 0;            // 1 to 12
    std::int64_t anio = 0;
    // In cents: in the paid list the amount paid, in the pending list the amount due (the
    // client's fee); nothing from a backend that does not say. When registering, the amount
    // paid, or nothing for the client's fee at that moment.
    std::optional<std::int64_t> importe;
    // The paid list's "manual" or "domiciliacion" (by direct debit); empty from a backend that
    // does not say.
    std::string metodo;
    // The pending list's: the collection day of the client's debit of the month in a remittance,
    // while it is not returned.
    std::optional<std::chrono::year_month_day> enRemesa;

    // idAbonado must hold a client; make() checks it.
    Payment(std::int64_t idPagoAbonado, ClientRef idAbonado, std::int64_t mes, std::int64_t anio);

    // Empty pointer when no client is given.
    static PaymentRef make(std::int64_t idPagoAbonado, ClientRef idAbonado, std::int64_t mes,
                           std::int64_t anio);

    // Registration body: {"idAbonado": {"idAbonado": <number>}, "mes": "<digits>",
    // "anio": "<digits>"}, with "importe": "<euros>.<cents>" when it holds an amount;
    // "idPagoAbonado" left out.
    std::string jsonRepresentation() const;
};

// The paid list: an array of payment objects with "idAbonado" (embedded client),
// "idPagoAbonado", "mes" and "anio", and "importe" (a number of whole cents) and "metodo" when
// the backend sends them. One bad element gives no list at all.
std::optional<std::vector<PaymentRef>> readPaidPayments(simdjson::ondemand::value value);

// The pending list: as the paid list, but "idPagoAbonado" and "metodo" are not read and every
// payment has id 0; "enRemesa" ("2027-02-01") when the backend sends it.
std::optional<std::vector<PaymentRef>> readPendingPayments(simdjson::ondemand::value value);

// The client of a payment: embedded whole in the lists, only its id (the client's paymentBody
// keys) in the registration body, which the server reads as the client's id alone. A payment
// whose client was taken away still writes a whole body, with client id 0.
struct EmbeddedClient {
    static bool read(jsonkeys::Value& value, ClientRef& out) {
        std::optional<ClientRef> client = readEmbeddedClient(value);
        if (!client) return false;
        out = std::move(*client);
        return true;
    }
    static void write(JsonWriter& writer, const ClientRef& client) {
        static const Client none;
        writer.startObject();
        jsonkeys::writeMembers<ClientKeys<>::table, ClientForms::paymentBody>(
            writer, client ? *client : none);
        writer.endObject();
    }
    static std::string readBody(jsonkeys::Value& value, std::int64_t& idAbonado) {
        Client client;
        const std::string fault =
            jsonkeys::readBodyObject<ClientKeys<>::table, ClientForms::paymentBody>(value, client);
        if (!fault.empty()) return "an object whose " + fault;
        idAbonado = client.idAbonado;
        return {};
    }
    template <class Entry>
    static void writeAnswer(JsonWriter& writer, const Entry& client) {
        jsonkeys::writeAnswer<ClientKeys<Entry>::table, ClientForms::answer>(writer, client);
    }
};

// The registration body writes month and year as strings and leaves the payment's id out; the
// paid list carries every key, the pending list every key but the payment's id, which it
// leaves unread whatever it holds. The amount is in every form and required in none (`known`
// marks the keys every reader of a form requires): a body without it pays the client's fee,
// and a list without it comes from a backend that does not keep amounts.
struct PaymentForms {
    enum : jsonkeys::Forms { body = 1, paid = 2, pending = 4, known = 8 };
    static constexpr jsonkeys::Forms everywhere = body | paid | pending;
};

template <class R = Payment>
struct PaymentKeys : PaymentForms {
    static constexpr auto table = jsonkeys::table(
        jsonkeys::key<EmbeddedClient>("idAbonado", &R::idAbonado, everywhere | known),
        jsonkeys::key<jsonkeys::DecimalText>("mes", &R::mes, everywhere | known),
        jsonkeys::key<jsonkeys::DecimalText>("anio", &R::anio, everywhere | known),
        jsonkeys::key("idPagoAbonado", &R::idPagoAbonado, paid | known),
        jsonkeys::key<jsonkeys::Cents>("importe", &R::importe, everywhere),
        jsonkeys::key("metodo", &R::metodo, paid),
        jsonkeys::key<jsonkeys::IsoDayIfAny>("enRemesa", &R::enRemesa, pending));
};
