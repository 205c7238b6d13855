// SPDX-License-Identifier: Apache-2.0
// Writes the seeds of every fuzz target from the wire samples of tests/support: the answers as
// the backend writes them, the request bodies as the application's records write them, the
// stored session as the application archives it, and the paths of the operations table.
//
//   fuzz_seeds <folder>     writes <folder>/<target>/sample-<n> for each target

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "model/ClientImport.h"
#include "model/Credentials.h"
#include "model/Equipment.h"
#include "model/Operations.h"
#include "model/Payment.h"
#include "model/Receipt.h"
#include "model/Reservation.h"
#include "platform/DateText.h"
#include "screens/logic/CsvExport.h"
#include "tests/support/WireSamples.h"

namespace {

using samples::Json;
namespace value = samples::value;

// Each answer compact, as centro-server writes it, and pretty-printed, as other backends may.
std::vector<std::string> answers(const std::vector<Json>& forms) {
    std::vector<std::string> texts;
    // Form i becomes texts 2i and 2i + 1, so three forms end up as sample-0 to sample-5, the even
    // ones compact.
    for (const Json& form : forms) {
        texts.push_back(form.dump());
        texts.push_back(form.dump(4));
    }
    return texts;
}

// A text that does not fit the pattern leaves the optional empty, and value() then throws, so a
// bad sample stops the program instead of becoming a wrong seed.
Date dayAndTime(const char* text) { return parseDate(text, DatePattern::dayAndTime).value(); }

// The first byte of a date text seed picks the pattern, in the order of the date text target.
std::string dateSeed(char pattern, const std::string& text) {
    // The pattern is a raw byte, not a digit: dateSeed(2, "17:30") is the byte 2 followed by
    // 17:30, which the target reads with patterns[2 % 5], the hour and minute one. Reordering that
    // array means renumbering the calls below.
    return std::string(1, pattern) + text;
}

// The first byte of a path seed picks the method, in the order of the path target; then the
// idUsuario header's value and a line feed, then the path.
std::string pathSeed(const Operation& operation) {
    // The path target turns this byte back into a method with data[0] % 4, so the round trip holds
    // only while the enum's values stay within 0 to 3.
    const char method = static_cast<char>(operation.method);
    // Sample ids for the pieces: centre 3, client 12, user 7, item 3, reservation 8, payment 77,
    // March 2019.
    std::vector<std::int64_t> pieces;
    // Walks the path from one opening brace to the next, so the ids are collected in the order the
    // path names them, which is the order pathWith receives them in. A path without braces leaves
    // the list empty.
    for (std::size_t at = operation.path.find('{'); at != std::string_view::npos;
         at = operation.path.find('{', at + 1)) {
        // The name is what stands between the braces: for {idCentro} with its opening brace at 9,
        // the closing one is at 18 and the length is 18 - 9 - 1 = 8.
        const std::string_view name =
            operation.path.substr(at + 1, operation.path.find('}', at) - at - 1);
        // The last branch takes whatever name is not listed, so a new kind of piece gets 2019
        // without any complaint until it has a line of its own here.
        pieces.push_back(name == "idCentro"         ? 3
                         : name == "idAbonado"      ? 12
                         : name == "idUsuario"      ? 7
                         : name == "idEquipamiento" ? 3
                         : name == "idReserva"      ? 8
                         : name == "idPagoAbonado"  ? 77
                         : name == "mes"            ? 3
                                                    : 2019);
    }
    // Without a header the line feed is left out too: the path target takes the text before the
    // first line feed as the header's value, and with none it leaves the header unset and reads
    // everything as the path.
    const std::string user = operation.userHeader == UserHeader::none ? "" : "7\n";
    return method + user + operation.pathWith(pieces);
}

// The keys become folder names, so each must match the name its target's corpus goes by, as in the
// `targets` table of fuzz/ReaderTargets.cpp. The place of a text in its list becomes its sample
// number.
std::map<std::string, std::vector<std::string>> seeds() {
    const Json client = samples::clientJson();
    const Json other = samples::clientJson(13, "Álvarez", "Luis");
    const Json item = samples::equipmentJson(
        3,
        Json::array({samples::reservationJson(8),
                     samples::reservationJson(9, "2019-05-04T18:00:00", "2019-05-04T17:30:00")}));
    // An empty month, a month with two payments, and one whose amount has a fraction. The paid and
    // the pending target both get this list, six texts each once written compact and indented.
    const std::vector<Json> payments = {
        Json::array(),
        Json::array({samples::paymentJson(77), samples::paymentJson(78, 13, "Álvarez")}),
        Json::array({[] {
            // Built by a lambda called on the spot, because the sample needs its amount replaced
            // before it goes into the array.
            Json paid = samples::paymentJson(79);
            paid["importe"] = 45.5;
            return paid;
        }()}),
    };

    CredentialsRef credentials = Credentials::make(7, value::emailGestor, value::password);
    ClientRef newClient = samples::sampleClient();
    // The client body serves both creation and update: this client is given only its centre, the
    // next one also the id 12.
    newClient->idCentroDeportivo = 3;
    ClientRef knownClient = samples::sampleClient();
    knownClient->idAbonado = 12;
    knownClient->idCentroDeportivo = 3;
    // The payment body is seeded twice for month 3 of 2019: once as make() returns it, and once
    // from this object, with importe set as well.
    PaymentRef namedAmount = Payment::make(0, knownClient, 3, 2019);
    namedAmount->importe = 4550;

    // The user as the account creation screen sends it, with the account's address.
    UserRef userWithEmail = samples::sampleUser();
    userWithEmail->email = value::emailGestor;

    ClientImport importSeed;
    // Two rows that fill different fields: the first has the name, birth date and fee, the second
    // only the bank account and its holder. The fee is text here, not a number.
    importSeed.filas.resize(2);
    importSeed.filas[0].nombre = value::nombre;
    importSeed.filas[0].apellidos = value::apellidos;
    importSeed.filas[0].fechaNacimiento = value::fechaNacimiento;
    importSeed.filas[0].cuota = "45.5";
    importSeed.filas[1].iban = "ES9121000418450200051332";
    importSeed.filas[1].titular = value::nombre;

    // Entries wrapped in answers() get two texts for each form; the others are written exactly as
    // listed. Bodies that come from a record's own jsonRepresentation() follow the record when it
    // changes, while those spelled out as raw strings have to be edited by hand.
    std::map<std::string, std::vector<std::string>> all = {
        {"center", answers({samples::centerJson()})},
        {"client", answers({client})},
        {"clients", answers({Json::array(), Json::array({client, other})})},
        {"receipt", answers({samples::receiptJson(), samples::receiptJson(45)})},
        {"equipments", answers({Json::array(), Json::array({item, samples::equipmentJson(4)})})},
        {"paid_payments", answers(payments)},
        {"pending_payments", answers(payments)},
        {"id_answer", answers({{{"idUsuario", 7}}, {{"idCentro", 3}}, {{"idAbonado", 12}}})},
        {"sign_in_answer",
         answers({{{"idUsuario", 7}, {"token", "dAqc3h_EX-kll6LP8BILLb9n6XPHHmaFUi6vTygeXyU"}},
                  {{"idUsuario", 7}}})},
        {"month_summary", answers({{{"pagados", 23},
                                    {"importePagado", 1035.0},
                                    {"pendientes", 17},
                                    {"importePendiente", 765}}})},
        {"client_debts",
         answers(
             {Json::array(), Json::array({{{"idAbonado", 12},
                                           {"meses", Json::array({{{"mes", 11}, {"anio", 2026}},
                                                                  {{"mes", 12}, {"anio", 2026}}})}},
                                          {{"idAbonado", 13}, {"meses", Json::array()}}})})},
        {"stored_session",
         {credentials->encodeArchive(),
          Json{{"email", value::emailGestor}, {"password", value::password}, {"idUsuario", "7"}}
              .dump()}},
        {"date_text",
         {dateSeed(0, value::fechaNacimiento), dateSeed(1, value::reservaDesde),
          dateSeed(2, "17:30"), dateSeed(3, "2019"), dateSeed(4, "03")}},
        {"credentials_body", {credentials->jsonRepresentation()}},
        {"user_body",
         {samples::sampleUser()->jsonRepresentation(), userWithEmail->jsonRepresentation()}},
        {"center_body", {samples::sampleCenter()->jsonRepresentation()}},
        {"client_body", {newClient->jsonRepresentation(), knownClient->jsonRepresentation()}},
        {"receipt_body", {Receipt(12, 30.0, "Mensual").jsonRepresentation()}},
        {"equipment_body",
         {Equipment(0, 3, value::nombreEquipamiento, value::descripcionEquipamiento)
              .jsonRepresentation()}},
        {"equipment_update_body",
         {Equipment(3, 3, value::nombreEquipamiento, value::descripcionEquipamiento)
              .updateRepresentation()}},
        {"reservation_body",
         {Reservation(3, 0, 41, dayAndTime(value::reservaDesde), dayAndTime(value::reservaHasta))
              .jsonRepresentation()}},
        {"payment_body",
         {Payment::make(0, knownClient, 3, 2019)->jsonRepresentation(),
          namedAmount->jsonRepresentation()}},
        {"creditor_data_body",
         {R"({"idCentro": "12", "titular": "Centro Deportivo Sur SL",)"
          R"( "identificadorAcreedor": "ES77000B85626240", "iban": "ES9121000418450200051332",)"
          R"( "bic": ""})"}},
        {"mandate_body",
         {R"({"idAbonado": "41", "titular": "Ana Pérez García",)"
          R"( "iban": "ES91 2100 0418 4502 0005 1332", "referencia": "",)"
          R"( "fechaFirma": "2027-01-03"})"}},
        {"remittance_body",
         {R"({"idCentro": "12", "mes": "1", "anio": "2027", "fechaCobro": "2027-02-01"})"}},
        {"debit_return_body", {R"({"motivo": "AM04"})", R"({"motivo": "MD07", "otro": [1]})"}},
        {"client_import_result",
         answers(
             {{{"nuevos", 1},
               {"existentes", 1},
               {"errores", 1},
               {"filas", Json::array({{{"fila", 1}, {"resultado", "nuevo"}, {"idAbonado", 40}},
                                      {{"fila", 2}, {"resultado", "existente"}, {"idAbonado", 12}},
                                      {{"fila", 3},
                                       {"resultado", "error"},
                                       {"campo", "iban"},
                                       {"motivo", "dígitos de control incorrectos"}}})}}})},
        {"client_import_body", {importSeed.jsonRepresentation()}},
        {"import_csv",
         {clientsCsv(
             std::vector<ClientRef>{knownClient, samples::sampleClient("Álvarez", "Luis")},
             std::vector<ReceiptRef>{std::make_shared<Receipt>(12, 30.0, "Mensual"), nullptr})}},
    };
    // One seed for each operation, in table order, so sample-n belongs to the operation at index n
    // and an insertion in the middle renumbers those after it. The [] creates the route_path entry
    // on first use.
    for (const Operation* operation : api::all) all["route_path"].push_back(pathSeed(*operation));
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    // Exactly one argument is accepted; otherwise nothing is written and the exit code is 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // The map returned by seeds() is kept alive for the whole loop, so the references bound here
    // stay valid.
    for (const auto& [target, texts] : seeds()) {
        // Creates the outer folder as well when it is missing, and accepts one that already
        // exists. It must come before the files, since opening a stream does not create folders.
        std::filesystem::create_directories(folder / target);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // Binary mode keeps line feeds and the leading pattern or method byte as they are, and
            // writing a std::string goes by its size, so a first byte of 0 does not cut the text
            // short. A file of the same name is overwritten, but higher-numbered samples from an
            // earlier run stay. The temporary stream closes at the end of the statement.
            std::ofstream(folder / target / ("sample-" + std::to_string(i)), std::ios::binary)
                << texts[i];
        }
    }
    return 0;
}
