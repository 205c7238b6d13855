// SPDX-License-Identifier: Apache-2.0
#include "tests/services/OperationCases.h"

#include "services/CenterService.h"
#include "services/ClientImportService.h"
#include "services/ClientsService.h"
#include "services/CredentialsService.h"
#include "services/CreditorDataService.h"
#include "services/EquipmentsService.h"
#include "services/MandateService.h"
#include "services/PaymentsService.h"
#include "services/ReceiptsService.h"
#include "services/RemittancesService.h"
#include "services/ReservationService.h"
#include "services/UsuariosService.h"
#include "tests/services/ServiceTestSupport.h"

namespace {

using std::chrono::year;

// The value the expected result calls for; a body that is not JSON gives the failure value
// unless told otherwise.
template <class T>
T pick(Expected expected, T success, T failure) {
    // A body that is not JSON counts as a failure here, which suits operations that report both
    // alike.
    return expected == Expected::success ? success : failure;
}

template <class T>
T pick(Expected expected, T success, T failure, T notJson) {
    // For operations whose record or result differs when a 200 answer cannot be parsed:
    // pick(notJson, 15, 0, 99) gives 99, while a failure gives 0.
    return expected == Expected::notJson ? notJson : pick(expected, success, failure);
}

// The bank's file as the backend sends it, its bytes as they are.
const std::string remittanceFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:pain.008.001.02\">"
    "<CstmrDrctDbtInitn><GrpHdr><MsgId>REMESA-5</MsgId><NbOfTxs>1</NbOfTxs>"
    "<CtrlSum>30.00</CtrlSum></GrpHdr></CstmrDrctDbtInitn></Document>\n";

// Builds the table that lets one test run every operation the same way. Each entry holds what a
// script and a check need, and its function makes the real service call, checks the outcome for
// the expected result and returns the request body it stands for, empty where the request has
// none. The function does not see the answer, so its success values must match the entry's good
// answer.
std::map<std::string_view, OperationCase> makeCases() {
    // One list serves both the pending and the paid query, as those cases only count the entries.
    const std::string payments = Json::array({paymentJson(77, 12)}).dump();
    const std::string creditor =
        R"({"idCentro": 3, "titular": "Centro Norte SL", "identificadorAcreedor": )"
        R"("ES77000B85626240", "iban": "ES9121000418450200051332", "bic": "CAIXESBBXXX"})";
    // Members without the outer braces, so that each remittance answer can add its own before
    // closing the object. The total of 30.0 is read as 3000, an amount in hundredths.
    const std::string remittanceHead =
        R"("idRemesa": 5, "mes": 3, "anio": 2027, "fechaCobro": "2027-03-05", )"
        R"("numeroAdeudos": 1, "total": 30.0)";
    // The listed and the single remittance carry a state and a count of returns; the answer to a
    // creation has neither.
    const std::string listedHead = remittanceHead + R"(, "estado": "enviada", "devueltos": 0)";
    // Within an entry the order is path, value of the user header or none, good answer, whether
    // the body is read, and the function. Names must be unique: a map built from a list keeps the
    // first of two equal keys and silently drops the other.
    return {
        // The caller's id 99 stays when the answer is not JSON.
        {"login",
         {"/api/credenciales/login", std::nullopt, R"({"idUsuario": 15})", true,
          [](Expected expected) {
              CredentialsRef credentials = Credentials::make(99, "ana@example.com", "clave");
              // Taken before the call, so it describes what was sent and not the record as the
              // answer left it.
              std::string body = credentials->jsonRepresentation();
              EXPECT_EQ(CredentialsService::login(credentials), credentials);
              // Three outcomes: 15 from the good answer, 0 after a failure, and 99 untouched when
              // the 200 body cannot be parsed.
              EXPECT_EQ(credentials->idUsuario, pick(expected, 15, 0, 99));
              return body;
          }}},
        // The header names the user the credentials are for.
        {"createCredentials",
         {"/api/credenciales/crear", "31", "", false,
          [](Expected expected) {
              CredentialsRef credentials = Credentials::make(31, "ana@example.com", "clave");
              std::string body = credentials->jsonRepresentation();
              EXPECT_EQ(CredentialsService::createCredentials(credentials), credentials);
              // Success keeps the 31 already there, and a failure clears it. The entry is marked
              // as not reading the body because any 200 counts as created, whatever it holds.
              EXPECT_EQ(credentials->idUsuario, pick(expected, 31, 0));
              return body;
          }}},
        {"logout",
         {"/api/credenciales/logout", "7", "", false,
          [](Expected expected) {
              // Called without a session token, so the user id is all that identifies the caller
              // here.
              EXPECT_EQ(CredentialsService::logout(UserId(7)), expected == Expected::success);
              return std::string("{}");
          }}},
        {"createUser",
         {"/api/usuarios/crear", std::nullopt, R"({"idUsuario": 15})", true,
          [](Expected expected) {
              UserRef user = sampleUser();
              // A starting id that no answer contains, so an untouched record can be told from one
              // set to 15 or cleared to 0.
              user->idUsuario = 99;
              std::string body = user->jsonRepresentation();
              UserRef result = UsuariosService::createUser(user);
              // The record passed in is the one returned; its id is the only thing checked for
              // change.
              EXPECT_EQ(result, user);
              EXPECT_EQ(user->idUsuario, pick(expected, 15, 0, 99));
              return body;
          }}},
        {"createCenters",
         {"/api/centros/crear", "9", R"({"idCentro": 3})", true,
          [](Expected expected) {
              CenterRef center = sampleCenter(5);
              // Set for the same reason as a new user's id: the good answer gives 3, a failure 0,
              // and a body that is not JSON leaves 99.
              center->idCentro = 99;
              std::string body = center->jsonRepresentation();
              // The owner's id 9 goes out as the header, while the centre travels in the body.
              CenterRef result = CenterService::createCenters(center, UserId(9));
              EXPECT_EQ(result, center);
              EXPECT_EQ(center->idCentro, pick(expected, 3, 0, 99));
              return body;
          }}},
        {"getCenter",
         {"/api/centros/usuario/-1", "-1", centerJson(5).dump(), true,
          [](Expected expected) {
              // The id -1 must appear as it is in both the path and the header; a negative id is
              // not turned down before sending.
              const Loaded<CenterRef> center = CenterService::getCenter(UserId(-1));
              EXPECT_EQ(bool(center), expected == Expected::success);
              // EXPECT does not stop the function, so the result is dereferenced only after this
              // test of it. The other loading cases guard their results in the same way.
              if (center) {
                  EXPECT_EQ((*center)->nombreCentro, "Centro Norte");
              }
              return std::string();
          }}},
        {"getClientsCenter",
         {"/api/abonados/centro/3", "7", Json::array({clientJson(1), clientJson(2)}).dump(), true,
          [](Expected expected) {
              // Centre and user have different numbers, so mixing them up would change the path or
              // the header.
              const auto clients = ClientsService::getClientsCenter(CenterId(3), UserId(7));
              EXPECT_EQ(bool(clients), expected == Expected::success);
              if (clients) {
                  EXPECT_EQ(clients->size(), 2u);
              }
              return std::string();
          }}},
        {"getClientInformation",
         {"/api/abonados/12", "7", clientJson(12).dump(), true,
          [](Expected expected) {
              const auto client = ClientsService::getClientInformation(ClientId(12), UserId(7));
              EXPECT_EQ(bool(client), expected == Expected::success);
              if (client) {
                  // The id comes from the answer, so this shows the client was parsed and not just
                  // that some result came back.
                  EXPECT_EQ((*client)->idAbonado, 12);
              }
              return std::string();
          }}},
        {"createClient",
         {"/api/abonados/crear", "7", R"({"idAbonado": 57})", true,
          [](Expected expected) {
              ClientRef client = sampleClient();
              // The centre is part of the new client's data and so has to be set before the body
              // is taken.
              client->idCentroDeportivo = 3;
              std::string body = client->jsonRepresentation();
              // A 200 answer that is not JSON still counts as created, since the backend accepted
              // the client, so the third value is true.
              EXPECT_EQ(ClientsService::createClient(client, UserId(7)),
                        pick(expected, true, false, true));
              // Here the not-JSON case falls in with failure: the call reports true, yet the id
              // stays 0 because none could be read. A caller must not take true as proof of a
              // usable id.
              EXPECT_EQ(client->idAbonado, pick(expected, 57, 0));
              return body;
          }}},
        {"updateClient",
         {"/api/abonados/actualizar", "7", "", false,
          [](Expected expected) {
              ClientRef client = sampleClient();
              // The path names no client, so the id in the body is what says whom to update.
              client->idAbonado = 12;
              std::string body = client->jsonRepresentation();
              EXPECT_EQ(ClientsService::updateClient(client, UserId(7)),
                        pick(expected, true, false));
              return body;
          }}},
        {"importClients",
         {"/api/abonados/importar/3", "7",
          R"({"nuevos": 1, "existentes": 0, "errores": 1, "filas": [{"fila": 1,)"
          R"( "resultado": "nuevo", "idAbonado": 40}, {"fila": 2, "resultado": "error",)"
          R"( "campo": "iban", "motivo": "dígitos de control incorrectos"}]})",
          true,
          [](Expected expected) {
              // Two rows go out to match the two in the scripted answer: the first is accepted
              // with id 40, the second refused for its iban.
              ClientImport import;
              import.simular = false;
              import.filas.resize(2);
              import.filas[0].nombre = "Ana";
              import.filas[1].iban = "ES00";
              const auto result =
                  ClientImportService::importClients(CenterId(3), UserId(7), import);
              // A refused row does not fail the call. With one new client and one error the import
              // still succeeds, and the error is found in the counts and rows.
              EXPECT_EQ(bool(result), expected == Expected::success);
              if (result) {
                  EXPECT_EQ(result->nuevos, 1);
                  EXPECT_EQ(result->errores, 1);
                  EXPECT_EQ(result->filas.size(), 2u);
                  // The size check above does not stop the function, so this keeps the indexing in
                  // range when it fails.
                  if (result->filas.size() == 2) {
                      EXPECT_EQ(result->filas[0].idAbonado, 40);
                      EXPECT_EQ(result->filas[1].campo, "iban");
                      EXPECT_EQ(result->filas[1].motivo, "dígitos de control incorrectos");
                  }
              }
              return import.jsonRepresentation();
          }}},
        {"createReceipt",
         {"/api/cuotas/crear", "7", "", false,
          [](Expected expected) {
              auto receipt = std::make_shared<Receipt>(12, 30.0, "Mensual");
              std::string body = receipt->jsonRepresentation();
              // Success depends on the status alone; the receipt gets nothing back from the
              // answer.
              EXPECT_EQ(ReceiptsService::createReceipt(UserId(7), receipt),
                        pick(expected, true, false));
              return body;
          }}},
        {"getReceiptForUser",
         {"/api/cuotas/12", "7", R"({"importe": 45.5, "periodicidad": "Mensual"})", true,
          [](Expected expected) {
              const auto fee = ReceiptsService::getReceiptForUser(UserId(7), ClientId(12));
              EXPECT_EQ(bool(fee), expected == Expected::success);
              if (fee) {
                  // The answer holds no client id, so 12 can only come from the argument of the
                  // call.
                  EXPECT_EQ((*fee)->idAbonado, 12);
                  EXPECT_EQ((*fee)->importe, 45.5);
                  EXPECT_EQ((*fee)->periodicidad, "Mensual");
              }
              return std::string();
          }}},
        {"getEquipmentsForCenter",
         {"/api/equipamiento/centro/4", "7",
          Json::array({equipmentJson(3, Json::array({reservationJson(8)}))}).dump(), true,
          [](Expected expected) {
              const auto items = EquipmentsService::getEquipmentsForCenter(CenterId(4), UserId(7));
              EXPECT_EQ(bool(items), expected == Expected::success);
              if (items) {
                  // The one item carries a reservation too, so the nested list has to parse for
                  // this case to succeed.
                  EXPECT_EQ(items->size(), 1u);
              }
              return std::string();
          }}},
        {"createEquipment",
         {"/api/equipamiento/crear", "7", "", false,
          [](Expected expected) {
              // Id 0 marks an item the backend has not numbered yet.
              auto equipment = std::make_shared<Equipment>(0, 12, "Remo", "Sala 1");
              std::string body = equipment->jsonRepresentation();
              EXPECT_EQ(EquipmentsService::createEquipment(UserId(7), equipment),
                        pick(expected, true, false));
              // The id stays 0 even on success because the answer is not read; the list must be
              // loaded again to learn it.
              EXPECT_EQ(equipment->idEquipamiento, 0);
              return body;
          }}},
        {"createReservationForEquipment",
         {"/api/equipamiento/reservar", "7", "", false,
          [](Expected expected) {
              // An end before the start goes out as it is.
              auto reservation = std::make_shared<Reservation>(
                  3, 0, 41, dayAndTime("2019-05-04T18:00:00"), dayAndTime("2019-05-04T17:30:00"));
              std::string body = reservation->jsonRepresentation();
              // The result is converted to bool, so this case tells success from failure but not
              // one kind of failure from another.
              EXPECT_EQ(
                  bool(ReservationService::createReservationForEquipment(UserId(7), reservation)),
                  pick(expected, true, false));
              // As with new equipment, a successful reservation does not learn its id from this
              // call.
              EXPECT_EQ(reservation->idReserva, 0);
              return body;
          }}},
        {"cancelReservation",
         {"/api/equipamiento/reservas/8", "7", "{}", false,
          [](Expected expected) {
              // Id 8 selects the path; the equipment, the client and the times are not sent, as
              // the request has no body.
              auto reservation = std::make_shared<Reservation>(
                  3, 8, 41, dayAndTime("2019-05-04T17:30:00"), dayAndTime("2019-05-04T18:00:00"));
              EXPECT_EQ(ReservationService::cancelReservation(UserId(7), reservation),
                        pick(expected, true, false));
              return std::string();
          }}},
        {"updateEquipment",
         {"/api/equipamiento/actualizar", "7", "", false,
          [](Expected expected) {
              auto equipment = std::make_shared<Equipment>(3, 12, "Remo doble", "Sala 2");
              // An update has a representation of its own, so the expected body must come from
              // this method and not from the one used for creation.
              std::string body = equipment->updateRepresentation();
              EXPECT_EQ(EquipmentsService::updateEquipment(UserId(7), equipment),
                        pick(expected, true, false));
              return body;
          }}},
        {"deleteEquipment",
         {"/api/equipamiento/3", "7", "{}", false,
          [](Expected expected) {
              auto equipment = std::make_shared<Equipment>(3, 12, "Remo", "Sala 1");
              // The refusal for pending reservations takes a 409, which lies outside these three
              // expected results, so every failure here is the plain one.
              EXPECT_EQ(EquipmentsService::deleteEquipment(UserId(7), equipment),
                        pick(expected, EquipmentRemoval::removed, EquipmentRemoval::failed));
              return std::string();
          }}},
        {"voidPayment",
         {"/api/pagos/77", "9", "{}", false,
          [](Expected expected) {
              ClientRef client = sampleClient();
              client->idAbonado = 12;
              // Only the payment's id 77 reaches the request; client, month and year are there
              // because a payment cannot be made without them.
              PaymentRef payment = Payment::make(77, client, 3, 2019);
              EXPECT_EQ(PaymentsService::voidPayment(UserId(9), payment),
                        pick(expected, true, false));
              return std::string();
          }}},
        {"getPendingPayments",
         {"/api/pagos/pendientes/4/3/2019", "9", payments, true,
          [](Expected expected) {
              // The path ends in centre, month and year, in that order: 4, 3, 2019. The user goes
              // only into the header.
              const auto pending =
                  PaymentsService::getPendingPayments(CenterId(4), UserId(9), 3, 2019);
              EXPECT_EQ(bool(pending), expected == Expected::success);
              if (pending) {
                  EXPECT_EQ(pending->size(), 1u);
              }
              return std::string();
          }}},
        {"getPaidPayments",
         {"/api/pagos/abonados/4/12/2018", "9", payments, true,
          [](Expected expected) {
              // Month 12 and year 2018 cannot be swapped unnoticed, since the path would no longer
              // match.
              const auto paid = PaymentsService::getPaidPayments(CenterId(4), UserId(9), 12, 2018);
              EXPECT_EQ(bool(paid), expected == Expected::success);
              if (paid) {
                  EXPECT_EQ(paid->size(), 1u);
              }
              return std::string();
          }}},
        {"createPayment",
         {"/api/pagos/crear", "7", "", false,
          [](Expected expected) {
              ClientRef client = sampleClient();
              client->idAbonado = 12;
              // Id 0 stands for a payment not yet stored; the client's id set above goes into the
              // body.
              PaymentRef payment = Payment::make(0, client, 3, 2019);
              std::string body = payment->jsonRepresentation();
              EXPECT_EQ(PaymentsService::createPayment(UserId(7), payment),
                        pick(expected, true, false));
              return body;
          }}},
        {"getMonthSummary",
         {"/api/pagos/resumen/4/11/2026", "9",
          R"({"pagados": 23, "importePagado": 1035.0, "pendientes": 17, "importePendiente": 765})",
          true,
          [](Expected expected) {
              const auto summary =
                  PaymentsService::getMonthSummary(CenterId(4), UserId(9), 11, 2026);
              // All four figures belong together: there is either a whole summary or none.
              EXPECT_EQ(summary.has_value(), expected == Expected::success);
              if (summary) {
                  EXPECT_EQ(summary->pagados, 23);
                  EXPECT_EQ(summary->importePagado, 1035.0);
                  EXPECT_EQ(summary->pendientes, 17);
                  // The answer writes this amount as the integer 765, so amounts must be accepted
                  // with or without a decimal part.
                  EXPECT_EQ(summary->importePendiente, 765.0);
              }
              return std::string();
          }}},
        {"getDebts",
         {"/api/pagos/deudas/4", "9",
          R"([{"idAbonado": 12, "meses": [{"mes": 11, "anio": 2026}, {"mes": 12, "anio": 2026}]}])",
          true,
          [](Expected expected) {
              const auto debts = PaymentsService::getDebts(CenterId(4), UserId(9));
              EXPECT_EQ(bool(debts), expected == Expected::success);
              if (debts) {
                  EXPECT_EQ(debts->size(), 1u);
              }
              // Tested apart from the size, so an empty list fails that check without being
              // indexed here.
              if (debts && !debts->empty()) {
                  EXPECT_EQ((*debts)[0].idAbonado, 12);
                  EXPECT_EQ((*debts)[0].meses.size(), 2u);
                  // The last month must be the last one listed, 12 after 11, which shows that the
                  // backend's order is kept.
                  EXPECT_EQ((*debts)[0].meses.back().mes, 12);
                  EXPECT_EQ((*debts)[0].meses.back().anio, 2026);
              }
              return std::string();
          }}},
        {"saveCreditorData",
         {"/api/centros/cobro", "7", creditor, false,
          [](Expected expected) {
              const CreditorData data{3, "Centro Norte SL", "ES77000B85626240",
                                      "ES9121000418450200051332", "CAIXESBBXXX"};
              std::string body = data.jsonRepresentation();
              // The good answer repeats the data, but it is not read: what was sent is taken as
              // saved on any 200.
              const Sent sent = CreditorDataService::putCreditorData(UserId(7), data);
              EXPECT_EQ(bool(sent), expected == Expected::success);
              return body;
          }}},
        {"getCreditorData",
         {"/api/centros/cobro/3", "7", creditor, true,
          [](Expected expected) {
              const auto data = CreditorDataService::getCreditorData(CenterId(3), UserId(7));
              EXPECT_EQ(bool(data), expected == Expected::success);
              if (data) {
                  // The centre's id is also in the answer, so it is read from there along with the
                  // bank data.
                  EXPECT_EQ(data->idCentro, 3);
                  EXPECT_EQ(data->identificadorAcreedor, "ES77000B85626240");
                  EXPECT_EQ(data->bic, "CAIXESBBXXX");
              }
              return std::string();
          }}},
        // Sent without a reference, the mandate comes back with the one the backend gave it.
        {"saveMandate",
         {"/api/abonados/mandato", "7",
          R"({"idAbonado": 12, "titular": "Ana García Pérez", "iban": )"
          R"("ES7620770024003102575766", "referencia": "MANDATO-12", "fechaFirma": )"
          R"("2027-01-03", "estado": "activo", "motivo": null, "ultimoAdeudo": null})",
          true,
          [](Expected expected) {
              // Neither a reference nor a state is set here; both checks on them below can
              // therefore only pass with values from the answer.
              Mandate mandate;
              mandate.idAbonado = 12;
              mandate.titular = "Ana García Pérez";
              mandate.iban = "ES7620770024003102575766";
              mandate.fechaFirma = year(2027) / 1 / 3;
              // The body is taken while the mandate still has no reference, which is how it is
              // sent.
              std::string body = mandate.jsonRepresentation();
              // The saved mandate is a separate result, so callers must go on with that one to
              // have the reference.
              const auto saved = MandateService::putMandate(UserId(7), mandate);
              EXPECT_EQ(bool(saved), expected == Expected::success);
              if (saved) {
                  EXPECT_EQ(saved->referencia, "MANDATO-12");
                  EXPECT_TRUE(saved->active());
                  // A null in the answer becomes an empty optional: no debit has been made under
                  // this mandate yet.
                  EXPECT_EQ(saved->ultimoAdeudo, std::nullopt);
              }
              return body;
          }}},
        {"getMandate",
         {"/api/abonados/mandato/12", "7",
          R"({"idAbonado": 12, "titular": "Ana García Pérez", "iban": )"
          R"("ES7620770024003102575766", "referencia": "MANDATO-12", "fechaFirma": )"
          R"("2027-01-03", "estado": "anulado", "motivo": "MD01", "ultimoAdeudo": "2027-03-05"})",
          true,
          [](Expected expected) {
              // This path is the same as the one for cancelling, so only the method keeps the two
              // operations apart.
              const auto mandate = MandateService::getMandate(ClientId(12), UserId(7));
              EXPECT_EQ(bool(mandate), expected == Expected::success);
              if (mandate) {
                  EXPECT_EQ(mandate->fechaFirma, year(2027) / 1 / 3);
                  // A cancelled mandate still loads successfully; callers have to ask whether it
                  // is active.
                  EXPECT_FALSE(mandate->active());
                  EXPECT_EQ(mandate->motivo, "MD01");
                  // The last debit is compared as text, while the signing date above is a real
                  // calendar date.
                  EXPECT_EQ(mandate->ultimoAdeudo, "2027-03-05");
              }
              return std::string();
          }}},
        {"cancelMandate",
         {"/api/abonados/mandato/12", "7", "{}", false,
          [](Expected expected) {
              // Takes the client's id and not the mandate's reference, and reports only whether
              // the backend accepted it.
              EXPECT_EQ(MandateService::deleteMandate(ClientId(12), UserId(7)),
                        pick(expected, true, false));
              return std::string();
          }}},
        {"createRemittance",
         {"/api/remesas/crear", "7",
          "{" + remittanceHead + R"(, "excluidos": [{"idAbonado": 13, "motivo": "sin mandato"}]})",
          true,
          [](Expected expected) {
              Remittance order;
              order.idCentro = 3;
              order.mes = 3;
              order.anio = 2027;
              order.fechaCobro = year(2027) / 3 / 5;
              // An order has a body of its own, built from the centre, the month, the year and the
              // collection date set above.
              std::string body = order.orderBody();
              const auto made = RemittancesService::createRemittance(UserId(7), order);
              EXPECT_EQ(bool(made), expected == Expected::success);
              if (made) {
                  EXPECT_EQ(made->idRemesa, 5);
                  // The decimal 30.0 becomes the integer 3000, which keeps sums of amounts exact.
                  EXPECT_EQ(made->total, 3000);
                  // A client left out does not fail the creation. The remittance is made with the
                  // others, and the reason for each exclusion comes along.
                  EXPECT_EQ(made->excluidos.size(), 1u);
              }
              if (made && !made->excluidos.empty()) {
                  EXPECT_EQ(made->excluidos[0].idAbonado, 13);
                  EXPECT_EQ(made->excluidos[0].motivo, "sin mandato");
              }
              return body;
          }}},
        {"getRemittancesCenter",
         {"/api/remesas/centro/3", "7", "[{" + listedHead + "}]", true,
          [](Expected expected) {
              const auto listed = RemittancesService::getRemittances(CenterId(3), UserId(7));
              EXPECT_EQ(bool(listed), expected == Expected::success);
              if (listed) {
                  // The good answer wraps the shared members in a list of one object, so a single
                  // entry must come back.
                  EXPECT_EQ(listed->size(), 1u);
              }
              if (listed && !listed->empty()) {
                  EXPECT_EQ((*listed)[0].idRemesa, 5);
                  EXPECT_EQ((*listed)[0].estado, "enviada");
              }
              return std::string();
          }}},
        {"getRemittance",
         {"/api/remesas/5", "7",
          "{" + listedHead +
              R"(, "adeudos": [{"idAdeudo": 9, "idAbonado": 12, "titular": )"
              R"("Ana García Pérez", "importe": 30.0, "referencia": "MANDATO-12", )"
              R"("secuencia": "FRST", "endToEndId": "ADEUDO-9", "estado": "enviado", )"
              R"("motivo": null}]})",
          true,
          [](Expected expected) {
              // A remittance's id is passed as a plain number, unlike those of users, centres and
              // clients.
              const auto remittance = RemittancesService::getRemittance(5, UserId(7));
              EXPECT_EQ(bool(remittance), expected == Expected::success);
              if (remittance) {
                  // The date is parsed into a calendar date, so a malformed one could not match.
                  EXPECT_EQ(remittance->fechaCobro, year(2027) / 3 / 5);
                  EXPECT_EQ(remittance->adeudos.size(), 1u);
              }
              if (remittance && !remittance->adeudos.empty()) {
                  EXPECT_EQ(remittance->adeudos[0].idAdeudo, 9);
                  // Each debit's amount follows the same rule as the total: 30.0 is held as 3000.
                  EXPECT_EQ(remittance->adeudos[0].importe, 3000);
                  EXPECT_EQ(remittance->adeudos[0].secuencia, "FRST");
              }
              return std::string();
          }}},
        {"markRemittanceCollected",
         {"/api/remesas/5/cobrada", "7", "{}", false,
          [](Expected expected) {
              const Sent sent = RemittancesService::markRemittanceCollected(5, UserId(7));
              EXPECT_EQ(bool(sent), expected == Expected::success);
              // The request changes a state and has no data to give, so its body is the empty
              // object.
              return std::string("{}");
          }}},
        {"returnDebit",
         {"/api/remesas/adeudos/9/devolucion", "7", "{}", false,
          [](Expected expected) {
              // The debit's id 9 goes into the path and the reason code into the body.
              const Sent sent = RemittancesService::returnDebit(9, UserId(7), "AM04");
              EXPECT_EQ(bool(sent), expected == Expected::success);
              // The helper builds the body from the code alone, so the expected text depends on
              // neither the debit nor the user.
              return debitReturnBody("AM04");
          }}},
        // The file is not JSON: whatever a 200 answer holds is the file, byte for byte.
        {"getRemittanceFile",
         {"/api/remesas/5/fichero", "7", remittanceFile, false,
          [](Expected expected) {
              const auto file = RemittancesService::getRemittanceFile(5, UserId(7));
              // Any 200 body counts as the file, even one that would be an error for other
              // operations.
              EXPECT_EQ(bool(file), expected == Expected::success);
              // The case is also run with other bodies, such as plain text or JSON, for which
              // success is expected but the content differs. Only an answer that starts as XML is
              // compared with the scripted file.
              if (file && file->starts_with("<?xml")) {
                  EXPECT_EQ(*file, remittanceFile);
              }
              return std::string();
          }}},
    };
}

}  // namespace

const std::map<std::string_view, OperationCase>& operationCases() {
    // Built once, on the first call, and never changed afterwards, so references and pointers into
    // it stay valid for the rest of the run.
    static const std::map<std::string_view, OperationCase> all = makeCases();
    return all;
}

// Looks a case up by the operation's name, so the names in the table must match those of the
// operations exactly.
const OperationCase* caseOf(const Operation& operation) {
    const auto found = operationCases().find(operation.name);
    // Null tells the caller that the operation has no case. The fault matrix asserts on it, so an
    // operation added without a case fails there instead of being skipped.
    return found == operationCases().end() ? nullptr : &found->second;
}
