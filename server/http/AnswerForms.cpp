// SPDX-License-Identifier: Apache-2.0
#include "server/http/AnswerForms.h"

#include "model/Client.h"
#include "model/Equipment.h"
#include "model/Mandate.h"
#include "model/Payment.h"
#include "model/Remittance.h"

namespace {

// The answer form `form` of Keys<Record> for each record, as one JSON array.
template <template <class> class Keys, jsonkeys::Forms form, class Record>
std::string listAnswer(const std::vector<Record>& records) {
    // No records still give a whole document, the empty array.
    JsonWriter writer;
    writer.startArray();
    for (const Record& record : records) {
        jsonkeys::writeAnswer<Keys<Record>::table, form>(writer, record);
    }
    writer.endArray();
    return std::move(writer).text();
}

// Record is deduced from the argument, so a caller names only the key table and the form.
template <template <class> class Keys, jsonkeys::Forms form, class Record>
std::string objectAnswer(const Record& record) {
    JsonWriter writer;
    jsonkeys::writeAnswer<Keys<Record>::table, form>(writer, record);
    return std::move(writer).text();
}

}  // namespace

// The key is the caller's, so one writer serves each kind of id: "idReserva" and 7 give an object
// whose single member idReserva is the number 7.
std::string idAnswer(const char* key, std::int64_t id) {
    JsonWriter writer;
    writer.startObject();
    writer.key(key);
    writer.value(id);
    writer.endObject();
    return std::move(writer).text();
}

// Serves user creation as well as sign-in; there the token is the setup token.
std::string signedInAnswer(const SignedIn& signedIn) {
    JsonWriter writer;
    writer.startObject();
    writer.key("idUsuario");
    writer.value(signedIn.idUsuario);
    writer.key("token");
    writer.value(signedIn.token);
    writer.endObject();
    return std::move(writer).text();
}

// Takes a Done it does not read, so that it can be passed to a route like the other answer
// writers.
std::string doneAnswer(const Done&) { return "{}"; }

std::string centerAnswer(const Center& center) {
    return objectAnswer<CenterKeys, CenterForms::answer>(center);
}

std::string clientAnswer(const ClientEntry& client) {
    return objectAnswer<ClientKeys, ClientForms::answer>(client);
}

// Writes into the caller's writer instead of returning a text, so the array around the clients is
// the caller's to open and close. The view's texts must be written before this returns, as they
// last only while the row's sink runs.
void writeClient(JsonWriter& writer, const ClientView& client) {
    jsonkeys::writeAnswer<ClientKeys<ClientView>::table, ClientForms::answer>(writer, client);
}

std::string feeAnswer(const Receipt& fee) {
    return objectAnswer<ReceiptKeys, ReceiptForms::body>(fee);
}

// The update form is what leaves the reservations out; equipmentAnswer uses the answer form of the
// same key table, which has them.
std::string itemAnswer(const EquipmentEntry& item) {
    return objectAnswer<EquipmentKeys, EquipmentForms::update>(item);
}

std::string equipmentAnswer(const std::vector<EquipmentEntry>& items) {
    return listAnswer<EquipmentKeys, EquipmentForms::answer>(items);
}

// Paid and pending lists share one record type and one key table, and only the form tells them
// apart. The pending form omits idPagoAbonado, which is 0 in those records.
std::string paidAnswer(const std::vector<PaymentEntry>& payments) {
    return listAnswer<PaymentKeys, PaymentForms::paid>(payments);
}

std::string pendingAnswer(const std::vector<PaymentEntry>& payments) {
    return listAnswer<PaymentKeys, PaymentForms::pending>(payments);
}

std::string summaryAnswer(const MonthSummary& summary) {
    return objectAnswer<MonthSummaryKeys, MoneyForms::answer>(summary);
}

std::string debtsAnswer(const std::vector<ClientDebt>& debts) {
    return listAnswer<ClientDebtKeys, MoneyForms::answer>(debts);
}

std::string creditorDataAnswer(const CreditorData& data) {
    return objectAnswer<CreditorDataKeys, CreditorDataForms::answer>(data);
}

std::string mandateAnswer(const MandateEntry& mandate) {
    return objectAnswer<MandateKeys, MandateForms::answer>(mandate);
}

// The three remittance writers share RemittanceKeys and differ by form: this one carries the
// excluded clients, the listed form the state and the number of returned debits, and the whole
// form adds the debits themselves.
std::string createdRemittanceAnswer(const RemittanceEntry& created) {
    return objectAnswer<RemittanceKeys, RemittanceForms::created>(created);
}

std::string remittancesAnswer(const std::vector<RemittanceEntry>& remittances) {
    return listAnswer<RemittanceKeys, RemittanceForms::listed>(remittances);
}

std::string remittanceAnswer(const RemittanceEntry& remittance) {
    return objectAnswer<RemittanceKeys, RemittanceForms::whole>(remittance);
}

// Returns a whole ServerAnswer, not a text, because the connection labels an answer
// application/json unless its headers say otherwise. The file's bytes are copied into the body.
ServerAnswer remittanceFileAnswer(const std::string& file) {
    return {200, file, {{"Content-Type", "application/xml"}}};
}

std::string clientImportAnswer(const ClientImportResult& result) {
    return objectAnswer<ClientImportResultKeys, ClientImportForms::answer>(result);
}
