// SPDX-License-Identifier: Apache-2.0
// The fuzz targets that hand their input to one reader: the answers the application reads, as
// the request frame hands them over, and the request bodies centro-server reads, as its routes
// hand them over. One row each; fuzz/CMakeLists.txt makes the program fuzz_<name> for every row
// of `targets` from this one file, and each program runs the row its own name names.

#include "fuzz/FrameBody.h"
#include "fuzz/ServerBody.h"
#include "model/Center.h"
#include "model/Client.h"
#include "model/ClientImport.h"
#include "model/Equipment.h"
#include "model/IdAnswer.h"
#include "model/MonthMoney.h"
#include "model/Payment.h"
#include "model/Receipt.h"
#include "model/SignInAnswer.h"
#include "server/collection/CollectionRules.h"
#include "server/http/RequestBodies.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using Run = int (*)(const std::uint8_t* data, std::size_t size);

// An answer of the backend, read by one of the application's readers.
template <auto reader>
int answer(const std::uint8_t* data, std::size_t size) {
    return readAsTheFrameDoes(data, size, reader);
}

// A request body, read by one of centro-server's body readers.
template <auto reader>
int body(const std::uint8_t* data, std::size_t size) {
    return readAsTheServerDoes(data, size, reader);
}

// A request body read, and what it holds checked by the rules the operation holds it to before
// it reaches the database: the check refuses with 400 and a message, or takes it.
template <auto reader, auto check>
int checkedBody(const std::uint8_t* data, std::size_t size) {
    const auto outcome = reader(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!outcome.ok()) return body<reader>(data, size);
    const auto checked = check(outcome.value());
    if (!checked.ok() &&
        (checked.error().kind != Refusal::Kind::invalid || checked.error().message.empty()))
        std::abort();
    return 0;
}

struct Target {
    std::string_view name;  // the program is fuzz_<name>; its cases are in fuzz/corpus/<name>/
    Run run;
};

// fuzz/CMakeLists.txt reads the names from the lines that begin a row: keep each row's name on
// its first line, as `{"name",`.
constexpr Target targets[] = {
    {"center", answer<readCenter>},
    {"client", answer<readClient>},
    {"clients", answer<readClients>},
    {"receipt", answer<readReceipt>},
    {"equipments", answer<readEquipments>},
    {"paid_payments", answer<readPaidPayments>},
    {"pending_payments", answer<readPendingPayments>},
    {"month_summary", answer<readMonthSummary>},
    {"client_debts", answer<readClientDebts>},
    {"client_import_result", answer<readClientImportResult>},
    // {"idUsuario": 42}, {"idCentro": 3}, {"idAbonado": 57}.
    {"id_answer",
     [](const std::uint8_t* data, std::size_t size) {
         answer<readIdUsuarioAnswer>(data, size);
         answer<readIdCentroAnswer>(data, size);
         return answer<readIdAbonadoAnswer>(data, size);
     }},
    // {"idUsuario": 42, "token": "..."}, read as the request frame reads a sign-in, and quietly
    // for the token of a credential creation: a token is taken only from a body that is JSON
    // throughout.
    {"sign_in_answer",
     [](const std::uint8_t* data, std::size_t size) {
         const std::string_view text(reinterpret_cast<const char*>(data), size);
         if (!sessionTokenIn(text).empty() && !nlohmann::json::accept(text)) std::abort();
         return answer<readSignInAnswer>(data, size);
     }},

    {"credentials_body", body<readCredentialsBody>},  // sign-in and credential creation
    {"user_body", body<readUserBody>},
    {"center_body", body<readCenterBody>},
    {"client_body", body<readClientBody>},  // creation and update
    {"receipt_body", body<readReceiptBody>},
    {"equipment_body", body<readEquipmentBody>},
    {"equipment_update_body", body<readEquipmentUpdateBody>},
    {"reservation_body", body<readReservationBody>},
    {"payment_body", body<readPaymentBody>},
    {"creditor_data_body", checkedBody<readCreditorDataBody, checkedCreditorData>},
    {"mandate_body", checkedBody<readMandateBody, checkedMandate>},
    {"remittance_body", body<readRemittanceBody>},
    {"debit_return_body", body<readDebitReturnBody>},
    {"client_import_body", body<readClientImportBody>},
};

Run chosen = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::string_view program = *argc > 0 ? (*argv)[0] : "";
    program.remove_prefix(program.rfind('/') + 1);  // npos + 1 is 0: no folder
    for (const Target& target : targets) {
        if (program == "fuzz_" + std::string(target.name)) chosen = target.run;
    }
    if (!chosen) {
        std::fprintf(stderr, "%.*s: no reader target of that name (fuzz/ReaderTargets.cpp)\n",
                     static_cast<int>(program.size()), program.data());
        std::exit(2);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return chosen(data, size);
}
