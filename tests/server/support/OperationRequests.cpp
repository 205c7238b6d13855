// SPDX-License-Identifier: Apache-2.0
#include "tests/server/support/OperationRequests.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "tests/server/support/CollectionForms.h"
#include "tests/support/WireSamples.h"

// Builds a sample request for each operation in api::all and returns them in that table's order,
// for a test to send. The ids of the given centre's records fill a local list of rows, which is
// then matched to the table by the operation's address, so the rows may stand in any order.
// Nothing is sent here. Several rows act on the same record, such as the item that one reserves
// and another deletes, so sending them in turn to one centre differs from sending each alone.
std::vector<OperationRequest> operationRequests(const FullCenter& centre) {
    const std::int64_t user = centre.manager.user;
    const std::int64_t id = centre.manager.centre;
    const std::int64_t client = centre.client;
    const std::int64_t item = centre.item;
    const std::int64_t mes = FullCenter::mes;
    const std::int64_t anio = FullCenter::anio;
    namespace forms = collectionForms;
    // The remainder wraps at the end of the year: month 7 gives 7 % 12 + 1 = 8, and month 12 gives
    // 0 + 1 = 1.
    const std::int64_t nextMes = forms::currentMonth() % 12 + 1;
    // Only a step into January changes the year: December 2024 leads to 1 and 2025, July 2024 to 8
    // and 2024.
    const std::int64_t nextAnio = forms::currentYear() + (nextMes == 1 ? 1 : 0);
    // A row without a last value keeps user at 0, so it carries no user header. A nullptr body
    // becomes JSON null, which bodyText turns into empty text, while an empty object is still sent
    // as {}.
    const std::vector<OperationRequest> rows = {
        {&api::login, {}, Forms::credentials(centre.email, centre.password)},
        {&api::createCredentials,
         {},
         Forms::credentials("nuevo@correo.example", "clave-nueva"),
         centre.userWithoutCredentials},
        {&api::createUser, {}, Forms::user()},
        {&api::logout, {}, nlohmann::json::object(), user},

        {&api::createCenters, {}, Forms::center(user, "Otro"), user},
        {&api::getCenter, {user}, nullptr, user},

        {&api::getClientsCenter, {id}, nullptr, user},
        {&api::getClientInformation, {client}, nullptr, user},
        {&api::createClient, {}, Forms::client(id, "Nuevo", "Nuevo"), user},
        {&api::updateClient, {}, Forms::client(id, "Olga", "Cambiada", client), user},

        {&api::importClients,
         {id},
         {{"simular", false},
          {"filas",
           {{{"nombre", "Irene"},
             {"apellidos", "Importada"},
             {"email", "irene@correo.example"},
             {"numeroTelefono", "600111222"},
             {"direccion", ""},
             {"ciudad", ""},
             {"codigoPostal", ""},
             {"provincia", ""},
             {"pais", ""},
             {"fechaNacimiento", "1990-01-02"},
             {"cuota", "45.5"},
             {"iban", ""},
             {"titular", ""},
             {"referencia", ""},
             {"fechaFirma", ""}}}}},
         user},
        {&api::createReceipt, {}, Forms::receipt(client, "9.0"), user},
        {&api::getReceiptForUser, {client}, nullptr, user},

        {&api::getEquipmentsForCenter, {id}, nullptr, user},
        {&api::createEquipment, {}, Forms::equipment(id, "Nuevo"), user},
        {&api::createReservationForEquipment,
         {},
         Forms::reservation(item, client, "2024-07-01T10:00:00", "2024-07-01T11:00:00"),
         user},
        {&api::cancelReservation, {centre.reservation}, nullptr, user},
        {&api::updateEquipment, {}, Forms::itemUpdate(item, id, "Remo", "Dos plazas"), user},
        {&api::deleteEquipment, {item}, nullptr, user},

        {&api::getPendingPayments, {id, mes, anio}, nullptr, user},
        {&api::getPaidPayments, {id, mes, anio}, nullptr, user},
        {&api::createPayment, {}, Forms::payment(client, mes + 1, anio), user},
        {&api::getMonthSummary, {id, mes, anio}, nullptr, user},
        {&api::getDebts, {id}, nullptr, user},
        {&api::voidPayment, {centre.payment}, nullptr, user},

        {&api::saveCreditorData, {}, forms::creditor(id, "Centro Sur SL"), user},
        {&api::getCreditorData, {id}, nullptr, user},
        {&api::saveMandate, {}, forms::mandate(client, "Olga Ortiz"), user},
        {&api::getMandate, {client}, nullptr, user},
        {&api::cancelMandate, {client}, nullptr, user},
        // The next month: the client's debit of this one is in the full centre's remittance.
        {&api::createRemittance,
         {},
         forms::remittance(id, nextMes, nextAnio, forms::earliestCollectionDate()),
         user},
        {&api::getRemittancesCenter, {id}, nullptr, user},
        {&api::getRemittance, {centre.remittance}, nullptr, user},
        {&api::getRemittanceFile, {centre.remittance}, nullptr, user},
        {&api::markRemittanceCollected, {centre.remittance}, nlohmann::json::object(), user},
        {&api::returnDebit, {centre.debit}, {{"motivo", "AM04"}}, user},
    };
    std::vector<OperationRequest> requests;
    // Walking the table, not the rows, fixes the order of the result and brings out an operation
    // without a row. A row whose operation is not in the table is left out with no message.
    for (const Operation* operation : api::all) {
        // Compares pointers, so a row must name the very object the table points to. Of two rows
        // for one operation the first is taken.
        const auto row = std::ranges::find(rows, operation, &OperationRequest::operation);
        EXPECT_NE(row, rows.end()) << operation->name << " has no request in OperationRequests.cpp";
        // The check above does not end the loop, so that one run reports each missing row; the end
        // iterator must therefore not be dereferenced here.
        if (row != rows.end()) requests.push_back(*row);
    }
    return requests;
}
