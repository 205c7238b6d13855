// SPDX-License-Identifier: Apache-2.0
#include "server/http/AnswerForms.h"

#include "model/Client.h"
#include "model/Equipment.h"
#include "model/Payment.h"

namespace {

// The answer form `form` of Keys<Record> for each record, as one JSON array.
template <template <class> class Keys, jsonkeys::Forms form, class Record>
std::string listAnswer(const std::vector<Record>& records) {
    JsonWriter writer;
    writer.startArray();
    for (const Record& record : records) {
        jsonkeys::writeAnswer<Keys<Record>::table, form>(writer, record);
    }
    writer.endArray();
    return std::move(writer).text();
}

template <template <class> class Keys, jsonkeys::Forms form, class Record>
std::string objectAnswer(const Record& record) {
    JsonWriter writer;
    jsonkeys::writeAnswer<Keys<Record>::table, form>(writer, record);
    return std::move(writer).text();
}

// Euros as the answers write amounts: a number, from the exact cents.
double euros(std::int64_t cents) { return static_cast<double>(cents) / 100.0; }

// "key": text, or null when there is none.
void writeMaybe(JsonWriter& writer, std::string_view key, const std::optional<std::string>& text) {
    writer.plainKey(key);
    if (text) {
        writer.value(*text);
    } else {
        writer.null();
    }
}

void writeText(JsonWriter& writer, std::string_view key, std::string_view text) {
    writer.plainKey(key);
    writer.value(text);
}

void writeNumber(JsonWriter& writer, std::string_view key, std::int64_t number) {
    writer.plainKey(key);
    writer.value(number);
}

// The members every form of a remittance starts with.
void writeRemittanceHead(JsonWriter& writer, const RemittanceEntry& remittance) {
    writeNumber(writer, "idRemesa", remittance.idRemesa);
    writeNumber(writer, "mes", remittance.mes);
    writeNumber(writer, "anio", remittance.anio);
    writeText(writer, "fechaCobro", remittance.fechaCobro);
    writeNumber(writer, "numeroAdeudos", remittance.numeroAdeudos);
    writer.plainKey("total");
    writer.value(euros(remittance.totalCents));
}

// A remittance of the list, its object left open.
void writeListedRemittance(JsonWriter& writer, const RemittanceEntry& remittance) {
    writer.startObject();
    writeRemittanceHead(writer, remittance);
    writeText(writer, "estado", remittance.estado);
    writeNumber(writer, "devueltos", remittance.devueltos);
}

void writeDebit(JsonWriter& writer, const DebitEntry& debit) {
    writer.startObject();
    writeNumber(writer, "idAdeudo", debit.idAdeudo);
    writeNumber(writer, "idAbonado", debit.idAbonado);
    writeText(writer, "titular", debit.titular);
    writer.plainKey("importe");
    writer.value(euros(debit.cents));
    writeText(writer, "referencia", debit.referencia);
    writeText(writer, "secuencia", debit.secuencia);
    writeText(writer, "endToEndId", debit.endToEndId);
    writeText(writer, "estado", debit.estado);
    writeMaybe(writer, "motivo", debit.motivo);
    writer.endObject();
}

}  // namespace

std::string idAnswer(const char* key, std::int64_t id) {
    JsonWriter writer;
    writer.startObject();
    writer.key(key);
    writer.value(id);
    writer.endObject();
    return std::move(writer).text();
}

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

std::string doneAnswer(const Done&) { return "{}"; }

std::string centerAnswer(const Center& center) {
    return objectAnswer<CenterKeys, CenterForms::answer>(center);
}

std::string clientAnswer(const ClientEntry& client) {
    return objectAnswer<ClientKeys, ClientForms::answer>(client);
}

void writeClient(JsonWriter& writer, const ClientView& client) {
    jsonkeys::writeAnswer<ClientKeys<ClientView>::table, ClientForms::answer>(writer, client);
}

std::string feeAnswer(const Receipt& fee) {
    return objectAnswer<ReceiptKeys, ReceiptForms::body>(fee);
}

std::string itemAnswer(const EquipmentEntry& item) {
    return objectAnswer<EquipmentKeys, EquipmentForms::update>(item);
}

std::string equipmentAnswer(const std::vector<EquipmentEntry>& items) {
    return listAnswer<EquipmentKeys, EquipmentForms::answer>(items);
}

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
    JsonWriter writer;
    writer.startObject();
    writeNumber(writer, "idCentro", data.idCentro);
    writeText(writer, "titular", data.titular);
    writeText(writer, "identificadorAcreedor", data.identificadorAcreedor);
    writeText(writer, "iban", data.iban);
    writeText(writer, "bic", data.bic);
    writer.endObject();
    return std::move(writer).text();
}

std::string mandateAnswer(const MandateEntry& mandate) {
    JsonWriter writer;
    writer.startObject();
    writeNumber(writer, "idAbonado", mandate.idAbonado);
    writeText(writer, "titular", mandate.titular);
    writeText(writer, "iban", mandate.iban);
    writeText(writer, "referencia", mandate.referencia);
    writeText(writer, "fechaFirma", mandate.fechaFirma);
    writeText(writer, "estado", mandate.estado);
    writeMaybe(writer, "motivo", mandate.motivo);
    writeMaybe(writer, "ultimoAdeudo", mandate.ultimoAdeudo);
    writer.endObject();
    return std::move(writer).text();
}

std::string createdRemittanceAnswer(const CreatedRemittance& created) {
    JsonWriter writer;
    writer.startObject();
    writeRemittanceHead(writer, created.remittance);
    writer.plainKey("excluidos");
    writer.startArray();
    for (const ExcludedClient& excluded : created.excluidos) {
        writer.startObject();
        writeNumber(writer, "idAbonado", excluded.idAbonado);
        writeText(writer, "motivo", excluded.motivo);
        writer.endObject();
    }
    writer.endArray();
    writer.endObject();
    return std::move(writer).text();
}

std::string remittancesAnswer(const std::vector<RemittanceEntry>& remittances) {
    JsonWriter writer;
    writer.startArray();
    for (const RemittanceEntry& remittance : remittances) {
        writeListedRemittance(writer, remittance);
        writer.endObject();
    }
    writer.endArray();
    return std::move(writer).text();
}

std::string remittanceAnswer(const RemittanceEntry& remittance) {
    JsonWriter writer;
    writeListedRemittance(writer, remittance);
    writer.plainKey("adeudos");
    writer.startArray();
    for (const DebitEntry& debit : remittance.adeudos) writeDebit(writer, debit);
    writer.endArray();
    writer.endObject();
    return std::move(writer).text();
}

ServerAnswer remittanceFileAnswer(const std::string& file) {
    return {200, file, {{"Content-Type", "application/xml"}}};
}

std::string clientImportAnswer(const ClientImportResult& result) {
    return objectAnswer<ClientImportResultKeys, ClientImportForms::answer>(result);
}
