#include "server/http/AnswerForms.h"

namespace {

nlohmann::json paymentsAnswer(const std::vector<PaymentEntry>& payments, bool withId) {
    nlohmann::json list = nlohmann::json::array();
    for (const PaymentEntry& payment : payments) {
        nlohmann::json element = {{"idAbonado", clientAnswer(payment.idAbonado)},
                                  {"mes", payment.mes},
                                  {"anio", payment.anio}};
        if (withId) {
            element["idPagoAbonado"] = payment.idPagoAbonado;
        }
        list.push_back(std::move(element));
    }
    return list;
}

}  // namespace

nlohmann::json idAnswer(const char* key, std::int64_t id) { return {{key, id}}; }

nlohmann::json centreAnswer(const Center& centre) {
    return {{"idCentro", centre.idCentro},
            {"idGestor", centre.idGestor},
            {"nombreCentro", centre.nombreCentro},
            {"tipoCentro", centre.tipoCentro},
            {"direccion", centre.direccion},
            {"ciudad", centre.ciudad},
            {"provincia", centre.provincia},
            {"pais", centre.pais},
            {"codigoPostal", centre.codigoPostal},
            {"privado", centre.privado},
            {"numeroTelefono", centre.numeroTelefono},
            {"emailContacto", centre.emailContacto}};
}

nlohmann::json clientAnswer(const ClientEntry& client) {
    return {{"idAbonado", client.idAbonado},
            {"idCentroDeportivo", client.idCentroDeportivo},
            {"nombre", client.nombre},
            {"apellidos", client.apellidos},
            {"direccion", client.direccion},
            {"ciudad", client.ciudad},
            {"provincia", client.provincia},
            {"pais", client.pais},
            {"codigoPostal", client.codigoPostal},
            {"email", client.email},
            {"numeroTelefono", client.numeroTelefono},
            {"fechaNacimiento", client.fechaNacimiento}};
}

nlohmann::json clientsAnswer(const std::vector<ClientEntry>& clients) {
    nlohmann::json list = nlohmann::json::array();
    for (const ClientEntry& client : clients) {
        list.push_back(clientAnswer(client));
    }
    return list;
}

nlohmann::json feeAnswer(const Receipt& fee) {
    return {
        {"idAbonado", fee.idAbonado}, {"importe", fee.importe}, {"periodicidad", fee.periodicidad}};
}

nlohmann::json equipmentAnswer(const std::vector<EquipmentEntry>& items) {
    nlohmann::json list = nlohmann::json::array();
    for (const EquipmentEntry& item : items) {
        nlohmann::json reservas = nlohmann::json::array();
        for (const ReservationEntry& reservation : item.reservas) {
            reservas.push_back({{"idReserva", reservation.idReserva},
                                {"idEquipamiento", reservation.idEquipamiento},
                                {"idAbonado", reservation.idAbonado},
                                {"reservaDesde", reservation.reservaDesde},
                                {"reservaHasta", reservation.reservaHasta}});
        }
        list.push_back({{"idEquipamiento", item.idEquipamiento},
                        {"idCentroDeportivo", item.idCentroDeportivo},
                        {"nombreEquipamiento", item.nombreEquipamiento},
                        {"descripcionEquipamiento", item.descripcionEquipamiento},
                        {"reservas", std::move(reservas)}});
    }
    return list;
}

nlohmann::json paidAnswer(const std::vector<PaymentEntry>& payments) {
    return paymentsAnswer(payments, true);
}

nlohmann::json pendingAnswer(const std::vector<PaymentEntry>& payments) {
    return paymentsAnswer(payments, false);
}

nlohmann::json summaryAnswer(const MonthSummary& summary) {
    return {{"pagados", summary.pagados},
            {"importePagado", summary.importePagado},
            {"pendientes", summary.pendientes},
            {"importePendiente", summary.importePendiente}};
}

nlohmann::json debtsAnswer(const std::vector<ClientDebt>& debts) {
    nlohmann::json answer = nlohmann::json::array();
    for (const ClientDebt& debt : debts) {
        nlohmann::json months = nlohmann::json::array();
        for (const OwedMonth& month : debt.meses) {
            months.push_back({{"mes", month.mes}, {"anio", month.anio}});
        }
        answer.push_back({{"idAbonado", debt.idAbonado}, {"meses", std::move(months)}});
    }
    return answer;
}
