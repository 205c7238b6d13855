// SPDX-License-Identifier: Apache-2.0
#pragma once
// The request bodies in exactly the forms the client writes them, read through the client's key
// tables (model/). Each reader gives the parsed form or the 400 refusal naming the first fault;
// members the form does not list are ignored, a member named twice is a fault.

#include <cstdint>
#include <string_view>

#include "model/Center.h"
#include "model/ClientImport.h"
#include "model/CreditorData.h"
#include "model/Receipt.h"
#include "server/collection/Mandate.h"
#include "server/collection/Remittance.h"
#include "server/domain/Entries.h"
#include "server/domain/Outcome.h"

// {"email": string, "password": string}
Outcome<CredentialsEntry> readCredentialsBody(std::string_view body);

// Numbers for ids and the user's postal code, "yyyy-MM-dd" birth dates. The user's "email" may
// be left out (read as empty).
Outcome<UserEntry> readUserBody(std::string_view body);
Outcome<Center> readCenterBody(std::string_view body);
Outcome<ClientEntry> readClientBody(std::string_view body);

// Ids and the amount as decimal strings: {"idAbonado": "7", "importe": "30.0", ...}.
Outcome<Receipt> readReceiptBody(std::string_view body);
Outcome<EquipmentEntry> readEquipmentBody(std::string_view body);
// The creation body with the item's own "idEquipamiento", also a decimal string.
Outcome<EquipmentEntry> readEquipmentUpdateBody(std::string_view body);
Outcome<ReservationEntry> readReservationBody(std::string_view body);

// {"idAbonado": {"idAbonado": 12}, "mes": "3", "anio": "2019"}
Outcome<PaymentRequest> readPaymentBody(std::string_view body);

// {"simular": true or false, "filas": [row, …]}: every row an object of the fifteen strings of
// ClientImportRow, at most largestImportRows of them.
Outcome<ClientImport> readClientImportBody(std::string_view body);

// Any JSON object, its members unread: the logout's body.
Outcome<Done> readAnyObjectBody(std::string_view body);
// {"idCentro": "12", "titular", "identificadorAcreedor", "iban", "bic"}
Outcome<CreditorData> readCreditorDataBody(std::string_view body);
// {"idAbonado": "41", "titular", "iban", "referencia", "fechaFirma": "2027-01-03"}
Outcome<MandateEntry> readMandateBody(std::string_view body);
// {"idCentro": "12", "mes": "1", "anio": "2027", "fechaCobro": "2027-02-01"}
Outcome<RemittanceEntry> readRemittanceBody(std::string_view body);
// {"motivo": "AM04"}
Outcome<DebitReturn> readDebitReturnBody(std::string_view body);
