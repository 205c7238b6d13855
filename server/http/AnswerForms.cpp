// SPDX-License-Identifier: Apache-2.0
#include "server/http/AnswerForms.h"

namespace {

// The keys of a client, for the stored record and for a row read in place alike.
template <class Client>
const auto clientKeys = std::make_tuple(
    member("idAbonado", &Client::idAbonado),
    member("idCentroDeportivo", &Client::idCentroDeportivo), member("nombre", &Client::nombre),
    member("apellidos", &Client::apellidos), member("direccion", &Client::direccion),
    member("ciudad", &Client::ciudad), member("provincia", &Client::provincia),
    member("pais", &Client::pais), member("codigoPostal", &Client::codigoPostal),
    member("email", &Client::email), member("numeroTelefono", &Client::numeroTelefono),
    member("fechaNacimiento", &Client::fechaNacimiento));

const auto centreKeys = std::make_tuple(
    member("idCentro", &Center::idCentro), member("idGestor", &Center::idGestor),
    member("nombreCentro", &Center::nombreCentro), member("tipoCentro", &Center::tipoCentro),
    member("direccion", &Center::direccion), member("ciudad", &Center::ciudad),
    member("provincia", &Center::provincia), member("pais", &Center::pais),
    member("codigoPostal", &Center::codigoPostal), member("privado", &Center::privado),
    member("numeroTelefono", &Center::numeroTelefono),
    member("emailContacto", &Center::emailContacto));

const auto feeKeys =
    std::make_tuple(member("idAbonado", &Receipt::idAbonado), member("importe", &Receipt::importe),
                    member("periodicidad", &Receipt::periodicidad));

const auto reservationKeys =
    std::make_tuple(member("idReserva", &ReservationEntry::idReserva),
                    member("idEquipamiento", &ReservationEntry::idEquipamiento),
                    member("idAbonado", &ReservationEntry::idAbonado),
                    member("reservaDesde", &ReservationEntry::reservaDesde),
                    member("reservaHasta", &ReservationEntry::reservaHasta));

const auto equipmentKeys =
    std::make_tuple(member("idEquipamiento", &EquipmentEntry::idEquipamiento),
                    member("idCentroDeportivo", &EquipmentEntry::idCentroDeportivo),
                    member("nombreEquipamiento", &EquipmentEntry::nombreEquipamiento),
                    member("descripcionEquipamiento", &EquipmentEntry::descripcionEquipamiento));

const auto summaryKeys =
    std::make_tuple(member("pagados", &MonthSummary::pagados),
                    member("importePagado", &MonthSummary::importePagado),
                    member("pendientes", &MonthSummary::pendientes),
                    member("importePendiente", &MonthSummary::importePendiente));

const auto owedMonthKeys =
    std::make_tuple(member("mes", &OwedMonth::mes), member("anio", &OwedMonth::anio));

std::string paymentsAnswer(const std::vector<PaymentEntry>& payments, bool withId) {
    JsonWriter writer;
    writer.startArray();
    for (const PaymentEntry& payment : payments) {
        writer.startObject();
        writer.key("idAbonado");
        writer.object(payment.idAbonado, clientKeys<ClientEntry>);
        writer.key("mes");
        writer.value(payment.mes);
        writer.key("anio");
        writer.value(payment.anio);
        if (withId) {
            writer.key("idPagoAbonado");
            writer.value(payment.idPagoAbonado);
        }
        writer.endObject();
    }
    writer.endArray();
    return writer.text();
}

template <class Record, class Keys>
std::string objectAnswer(const Record& record, const Keys& keys) {
    JsonWriter writer;
    writer.object(record, keys);
    return writer.text();
}

}  // namespace

std::string idAnswer(const char* key, std::int64_t id) {
    JsonWriter writer;
    writer.startObject();
    writer.key(key);
    writer.value(id);
    writer.endObject();
    return writer.text();
}

std::string signedInAnswer(const SignedIn& signedIn) {
    JsonWriter writer;
    writer.startObject();
    writer.key("idUsuario");
    writer.value(signedIn.idUsuario);
    writer.key("token");
    writer.value(signedIn.token);
    writer.endObject();
    return writer.text();
}

std::string doneAnswer(const Done&) {
    JsonWriter writer;
    writer.startObject();
    writer.endObject();
    return writer.text();
}

std::string centreAnswer(const Center& centre) { return objectAnswer(centre, centreKeys); }

std::string clientAnswer(const ClientEntry& client) {
    return objectAnswer(client, clientKeys<ClientEntry>);
}

void writeClient(JsonWriter& writer, const ClientView& client) {
    writer.object(client, clientKeys<ClientView>);
}

std::string feeAnswer(const Receipt& fee) { return objectAnswer(fee, feeKeys); }

std::string itemAnswer(const EquipmentEntry& item) { return objectAnswer(item, equipmentKeys); }

std::string equipmentAnswer(const std::vector<EquipmentEntry>& items) {
    JsonWriter writer;
    writer.startArray();
    for (const EquipmentEntry& item : items) {
        writer.startObject();
        writer.members(item, equipmentKeys);
        writer.key("reservas");
        writer.startArray();
        for (const ReservationEntry& reservation : item.reservas) {
            writer.object(reservation, reservationKeys);
        }
        writer.endArray();
        writer.endObject();
    }
    writer.endArray();
    return writer.text();
}

std::string paidAnswer(const std::vector<PaymentEntry>& payments) {
    return paymentsAnswer(payments, true);
}

std::string pendingAnswer(const std::vector<PaymentEntry>& payments) {
    return paymentsAnswer(payments, false);
}

std::string summaryAnswer(const MonthSummary& summary) {
    return objectAnswer(summary, summaryKeys);
}

std::string debtsAnswer(const std::vector<ClientDebt>& debts) {
    JsonWriter writer;
    writer.startArray();
    for (const ClientDebt& debt : debts) {
        writer.startObject();
        writer.key("idAbonado");
        writer.value(debt.idAbonado);
        writer.key("meses");
        writer.startArray();
        for (const OwedMonth& month : debt.meses) {
            writer.object(month, owedMonthKeys);
        }
        writer.endArray();
        writer.endObject();
    }
    writer.endArray();
    return writer.text();
}
