// SPDX-License-Identifier: Apache-2.0
#include "screens/logic/CsvExport.h"

#include "model/sepa/CentsText.h"
#include "platform/DateText.h"
#include "screens/logic/CsvTable.h"

#include <vector>

namespace {

// No fee is an empty cell: an import of the file then gives the client none, not a fee of 0.
std::string feeAmount(const ReceiptRef& fee) { return fee ? csvDecimal(fee->importe) : ""; }

// A payment without an amount gives an empty cell, which keeps it apart from an amount of zero.
// Otherwise the cents text has its point turned into the decimal comma a Spanish spreadsheet
// reads, as 45.50 becomes 45,50.
std::string paymentAmount(const Payment& payment) {
    if (!payment.importe) return {};
    std::string text = sepa::centsText(*payment.importe);
    if (const auto point = text.find('.'); point != std::string::npos) text[point] = ',';
    return text;
}

// Appends one row per payment, in the list's order, with the same state word in the first cell.
// The cells must follow the header order set in paymentsCsv.
void addPayments(std::vector<CsvRow>& rows, const char* state, std::span<const PaymentRef> list) {
    for (const PaymentRef& payment : list) {
        // The payment must hold its client: the pointer is followed without a test.
        const Client& client = *payment->idAbonado;
        rows.push_back({state, client.apellidos, client.nombre, client.email, client.numeroTelefono,
                        std::to_string(payment->mes), std::to_string(payment->anio),
                        paymentAmount(*payment)});
    }
}

}  // namespace

// Cells are matched to columns by position alone, so a column added to the header needs its cell
// at the same place in the row below. The extra row reserved is the header's.
std::string clientsCsv(std::span<const ClientRef> clients, std::span<const ReceiptRef> fees) {
    std::vector<CsvRow> rows;
    rows.reserve(clients.size() + 1);
    rows.push_back({"Id", "Nombre", "Apellidos", "Dirección", "Ciudad", "Provincia", "País",
                    "Código postal", "Email", "Teléfono", "Fecha de nacimiento", "Cuota",
                    "Periodicidad"});
    for (std::size_t i = 0; i < clients.size(); ++i) {
        const Client& client = *clients[i];
        // The fee list may be shorter than the client list; clients past its end are written as
        // having no fee, with amount and period both empty.
        const ReceiptRef fee = i < fees.size() ? fees[i] : nullptr;
        rows.push_back({std::to_string(client.idAbonado), client.nombre, client.apellidos,
                        client.direccion, client.ciudad, client.provincia, client.pais,
                        client.codigoPostal, client.email, client.numeroTelefono,
                        client.fechaNacimiento
                            ? formatDate(*client.fechaNacimiento, DatePattern::day)
                            : std::string(),
                        feeAmount(fee), fee ? fee->periodicidad : std::string()});
    }
    return csvText(rows);
}

// Paid rows come before pending ones, and the first column tells them apart once the file is
// sorted elsewhere. With both lists empty the result still has the header row.
std::string paymentsCsv(std::span<const PaymentRef> paid, std::span<const PaymentRef> pending) {
    std::vector<CsvRow> rows;
    rows.reserve(paid.size() + pending.size() + 1);
    rows.push_back({"Estado", "Apellidos", "Nombre", "Email", "Teléfono", "Mes", "Año", "Importe"});
    addPayments(rows, "Pagado", paid);
    addPayments(rows, "Pendiente", pending);
    return csvText(rows);
}
