// SPDX-License-Identifier: Apache-2.0
#include "screens/logic/CsvExport.h"

#include "platform/DateText.h"
#include "screens/logic/CsvTable.h"

#include <vector>

namespace {

std::string feeAmount(const ReceiptRef& fee) { return csvDecimal(fee ? fee->importe : 0); }

void addPayments(std::vector<CsvRow>& rows, const char* state, std::span<const PaymentRef> list,
                 std::span<const ReceiptRef> fees) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Payment& payment = *list[i];
        const Client& client = *payment.idAbonado;
        rows.push_back({state, client.apellidos, client.nombre, client.email, client.numeroTelefono,
                        std::to_string(payment.mes), std::to_string(payment.anio),
                        feeAmount(i < fees.size() ? fees[i] : nullptr)});
    }
}

}  // namespace

std::string clientsCsv(std::span<const ClientRef> clients, std::span<const ReceiptRef> fees) {
    std::vector<CsvRow> rows;
    rows.reserve(clients.size() + 1);
    rows.push_back({"Id", "Nombre", "Apellidos", "Dirección", "Ciudad", "Provincia", "País",
                    "Código postal", "Email", "Teléfono", "Fecha de nacimiento", "Cuota",
                    "Periodicidad"});
    for (std::size_t i = 0; i < clients.size(); ++i) {
        const Client& client = *clients[i];
        const ReceiptRef fee = i < fees.size() ? fees[i] : nullptr;
        rows.push_back({std::to_string(client.idAbonado), client.nombre, client.apellidos,
                        client.direccion, client.ciudad, client.provincia, client.pais,
                        client.codigoPostal, client.email, client.numeroTelefono,
                        formatDate(client.fechaNacimiento, DatePattern::day), feeAmount(fee),
                        fee ? fee->periodicidad : std::string()});
    }
    return csvText(rows);
}

std::string paymentsCsv(std::span<const PaymentRef> paid, std::span<const ReceiptRef> paidFees,
                        std::span<const PaymentRef> pending,
                        std::span<const ReceiptRef> pendingFees) {
    std::vector<CsvRow> rows;
    rows.reserve(paid.size() + pending.size() + 1);
    rows.push_back({"Estado", "Apellidos", "Nombre", "Email", "Teléfono", "Mes", "Año", "Importe"});
    addPayments(rows, "Pagado", paid, paidFees);
    addPayments(rows, "Pendiente", pending, pendingFees);
    return csvText(rows);
}
