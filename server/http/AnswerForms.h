// SPDX-License-Identifier: Apache-2.0
#pragma once
// The answers in exactly the forms the client reads: ids always as JSON numbers, dates as the
// texts stored, fees with a numeric "importe". Each record is written from the client's key
// table of its record (model/), straight into the answer's text.

#include <cstdint>
#include <string>
#include <vector>

#include "model/Center.h"
#include "model/ClientImport.h"
#include "model/CreditorData.h"
#include "model/JsonWriter.h"
#include "model/MonthMoney.h"
#include "model/Receipt.h"
#include "server/SessionRules.h"
#include "server/collection/Mandate.h"
#include "server/collection/Remittance.h"
#include "server/domain/Entries.h"
#include "server/domain/Outcome.h"
#include "server/http/ServerExchange.h"

// {"<key>": id}, the answer of every creation that reports an id.
std::string idAnswer(const char* key, std::int64_t id);
// {}, the answer of a removal or a void.
std::string doneAnswer(const Done&);

// {"idUsuario": id, "token": the session's token}, the answer of sign-in and credential creation.
std::string signedInAnswer(const SignedIn& signedIn);

std::string centerAnswer(const Center& center);
std::string clientAnswer(const ClientEntry& client);
// {"idAbonado", "importe" as a number, "periodicidad"}
std::string feeAnswer(const Receipt& fee);
// One item without its reservations.
std::string itemAnswer(const EquipmentEntry& item);
// Items with their "reservas", in the stored order.
std::string equipmentAnswer(const std::vector<EquipmentEntry>& items);
// Elements embed the client under "idAbonado"; "idPagoAbonado" only in the paid list.
std::string paidAnswer(const std::vector<PaymentEntry>& payments);
std::string pendingAnswer(const std::vector<PaymentEntry>& payments);
// {"pagados", "importePagado", "pendientes", "importePendiente"}
std::string summaryAnswer(const MonthSummary& summary);
// [{"idAbonado": id, "meses": [{"mes", "anio"}, …]}, …]
std::string debtsAnswer(const std::vector<ClientDebt>& debts);

// {"idCentro", "titular", "identificadorAcreedor", "iban", "bic"}
std::string creditorDataAnswer(const CreditorData& data);
// {"idAbonado", "titular", "iban", "referencia", "fechaFirma", "estado", "motivo",
// "ultimoAdeudo"}, the last two null when they are not known.
std::string mandateAnswer(const MandateEntry& mandate);
// {"idRemesa", "mes", "anio", "fechaCobro", "numeroAdeudos", "total" in euros, "excluidos":
// [{"idAbonado", "motivo"}, …]}
std::string createdRemittanceAnswer(const RemittanceEntry& created);
// [{"idRemesa", "mes", "anio", "fechaCobro", "numeroAdeudos", "total", "estado", "devueltos"}]
std::string remittancesAnswer(const std::vector<RemittanceEntry>& remittances);
// The same with its "adeudos": [{"idAdeudo", "idAbonado", "titular", "importe" in euros,
// "referencia", "secuencia", "endToEndId", "estado", "motivo"}, …]
std::string remittanceAnswer(const RemittanceEntry& remittance);
// The file's bytes as application/xml.
ServerAnswer remittanceFileAnswer(const std::string& file);
// {"nuevos", "existentes", "errores", "filas": [{"fila", "resultado", …}, …]}
std::string clientImportAnswer(const ClientImportResult& result);

// One client of a list, as its row is read.
void writeClient(JsonWriter& writer, const ClientView& client);
