// Every operation of the operations table, run against the loopback backend: the request it
// sends (method, path, headers in order, body) and which answers count as its success. An
// operation of the table without its case here fails.

#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "model/Operations.h"
#include "services/CenterService.h"
#include "services/ClientsService.h"
#include "services/CredentialsService.h"
#include "services/EquipmentsService.h"
#include "services/PaymentsService.h"
#include "services/ReceiptsService.h"
#include "services/ReservationService.h"
#include "services/UsuariosService.h"
#include "tests/services/ServiceTestSupport.h"

namespace {

// What one operation of the table sends and takes as its success.
struct Case {
    const char* path = "";                 // the path with the case's pieces
    std::optional<const char*> idUsuario;  // the header's value; none when it is not sent
    std::string goodAnswer;                // a 200 body the operation takes as its success
    bool readsBody = false;
    bool notJsonFails = false;  // a 200 body that is not JSON gives the failure result
    // Calls the operation on fresh records and checks its result: the success result when
    // `success`, otherwise the failure result. Gives the body it expects to have been sent.
    std::function<std::string(bool success)> run;
};

// The cases by operation name.
std::map<std::string_view, Case> makeCases() {
    const std::string payments = Json::array({paymentJson(77, 12)}).dump();
    return {
        {"login",
         {"/api/credenciales/login", std::nullopt, R"({"idUsuario": 15})", true, false,
          [](bool success) {
              CredentialsRef credentials = Credentials::make(99, "ana@example.com", "clave");
              const std::string body = credentials->jsonRepresentation();
              EXPECT_EQ(CredentialsService::login(credentials), credentials);
              EXPECT_EQ(credentials->idUsuario, success ? 15 : 0);
              return body;
          }}},
        // The header names the user the credentials are for.
        {"createCredentials",
         {"/api/credenciales/crear", "31", "", false, false,
          [](bool success) {
              CredentialsRef credentials = Credentials::make(31, "ana@example.com", "clave");
              const std::string body = credentials->jsonRepresentation();
              EXPECT_EQ(CredentialsService::createCredentials(credentials), credentials);
              EXPECT_EQ(credentials->idUsuario, success ? 31 : 0);
              return body;
          }}},
        {"createUser",
         {"/api/usuarios/crear", std::nullopt, R"({"idUsuario": 15})", true, false,
          [](bool success) {
              UserRef user = sampleUser();
              user->idUsuario = 99;
              const std::string body = user->jsonRepresentation();
              UserRef result = UsuariosService::createUser(user);
              EXPECT_EQ(result, user);
              EXPECT_EQ(user->idUsuario, success ? 15 : 0);
              return body;
          }}},
        {"createCenters",
         {"/api/centros/crear", "9", R"({"idCentro": 3})", true, false,
          [](bool success) {
              CenterRef center = sampleCenter(5);
              center->idCentro = 99;
              const std::string body = center->jsonRepresentation();
              CenterRef result = CenterService::createCenters(center, UserId(9));
              EXPECT_EQ(result, center);
              EXPECT_EQ(center->idCentro, success ? 3 : 0);
              return body;
          }}},
        {"getCenter",
         {"/api/centros/usuario/-1", "-1", centerJson(5).dump(), true, true,
          [](bool success) {
              CenterRef center = CenterService::getCenter(UserId(-1));
              EXPECT_EQ(center->idCentro, success ? 5 : 0);
              EXPECT_EQ(center->nombreCentro, success ? "Centro Norte" : "");
              return std::string();
          }}},
        {"getClientsCenter",
         {"/api/abonados/centro/3", "7", Json::array({clientJson(1), clientJson(2)}).dump(), true,
          true,
          [](bool success) {
              EXPECT_EQ(ClientsService::getClientsCenter(CenterId(3), UserId(7)).size(),
                        success ? 2u : 0u);
              return std::string();
          }}},
        {"getClientInformation",
         {"/api/abonados/12", "7", clientJson(12).dump(), true, true,
          [](bool success) {
              ClientRef client = ClientsService::getClientInformation(ClientId(12), UserId(7));
              if (success) {
                  EXPECT_TRUE(client && client->idAbonado == 12);
              } else {
                  EXPECT_EQ(client, nullptr);
              }
              return std::string();
          }}},
        {"createClient",
         {"/api/abonados/crear", "7", R"({"idAbonado": 57})", true, false,
          [](bool success) {
              ClientRef client = sampleClient();
              client->idCentroDeportivo = 3;
              const std::string body = client->jsonRepresentation();
              EXPECT_EQ(ClientsService::createClient(client, UserId(7)), success);
              EXPECT_EQ(client->idAbonado, success ? 57 : 0);
              return body;
          }}},
        {"updateClient",
         {"/api/abonados/actualizar", "7", "", false, false,
          [](bool success) {
              ClientRef client = sampleClient();
              client->idAbonado = 12;
              const std::string body = client->jsonRepresentation();
              EXPECT_EQ(ClientsService::updateClient(client, UserId(7)), success);
              return body;
          }}},
        {"createReceipt",
         {"/api/cuotas/crear", "7", "", false, false,
          [](bool success) {
              auto receipt = std::make_shared<Receipt>(12, 30.0, "Mensual");
              const std::string body = receipt->jsonRepresentation();
              EXPECT_EQ(ReceiptsService::createReceipt(UserId(7), receipt), success);
              return body;
          }}},
        {"getReceiptForUser",
         {"/api/cuotas/12", "7", R"({"importe": 45.5, "periodicidad": "Mensual"})", true, true,
          [](bool success) {
              ReceiptRef fee = ReceiptsService::getReceiptForUser(UserId(7), ClientId(12));
              EXPECT_EQ(fee->idAbonado, 12);
              EXPECT_EQ(fee->importe, success ? 45.5 : 0.0);
              EXPECT_EQ(fee->periodicidad, success ? "Mensual" : "");
              return std::string();
          }}},
        {"getEquipmentsForCenter",
         {"/api/equipamiento/centro/4", "7",
          Json::array({equipmentJson(3, Json::array({reservationJson(8)}))}).dump(), true, true,
          [](bool success) {
              EXPECT_EQ(EquipmentsService::getEquipmentsForCenter(CenterId(4), UserId(7)).size(),
                        success ? 1u : 0u);
              return std::string();
          }}},
        {"createEquipment",
         {"/api/equipamiento/crear", "7", "", false, false,
          [](bool success) {
              auto equipment = std::make_shared<Equipment>(0, 12, "Remo", "Sala 1");
              const std::string body = equipment->jsonRepresentation();
              EXPECT_EQ(EquipmentsService::createEquipment(UserId(7), equipment), success);
              EXPECT_EQ(equipment->idEquipamiento, 0);
              return body;
          }}},
        {"createReservationForEquipment",
         {"/api/equipamiento/reservar", "7", "", false, false,
          [](bool success) {
              // An end before the start goes out as it is.
              auto reservation = std::make_shared<Reservation>(
                  3, 0, 41, dayAndTime("2019-05-04T18:00:00"), dayAndTime("2019-05-04T17:30:00"));
              const std::string body = reservation->jsonRepresentation();
              EXPECT_EQ(ReservationService::createReservationForEquipment(UserId(7), reservation),
                        success);
              EXPECT_EQ(reservation->idReserva, 0);
              return body;
          }}},
        {"getPendingPayments",
         {"/api/pagos/pendientes/4/3/2019", "9", payments, true, true,
          [](bool success) {
              EXPECT_EQ(PaymentsService::getPendingPayments(CenterId(4), UserId(9), 3, 2019).size(),
                        success ? 1u : 0u);
              return std::string();
          }}},
        {"getPaidPayments",
         {"/api/pagos/abonados/4/12/2018", "9", payments, true, true,
          [](bool success) {
              EXPECT_EQ(PaymentsService::getPaidPayments(CenterId(4), UserId(9), 12, 2018).size(),
                        success ? 1u : 0u);
              return std::string();
          }}},
        {"createPayment",
         {"/api/pagos/crear", "7", "", false, false,
          [](bool success) {
              ClientRef client = sampleClient();
              client->idAbonado = 12;
              PaymentRef payment = Payment::make(0, client, 3, 2019);
              const std::string body = payment->jsonRepresentation();
              EXPECT_EQ(PaymentsService::createPayment(UserId(7), payment), success);
              return body;
          }}},
    };
}

const std::map<std::string_view, Case>& cases() {
    static const std::map<std::string_view, Case> all = makeCases();
    return all;
}

// The table's operations, by their place in it, whose case is chosen.
std::vector<std::size_t> operationsWhere(bool (*chosen)(const Case&)) {
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < api::all.size(); ++i) {
        const auto found = cases().find(api::all[i]->name);
        if (found != cases().end() && chosen(found->second)) indices.push_back(i);
    }
    return indices;
}

TEST(OperationCases, EveryCaseIsAnOperationOfTheTable) {
    for (const auto& [name, operation] : cases()) {
        EXPECT_TRUE(std::ranges::any_of(api::all, [&](const Operation* o) {
            return o->name == name;
        })) << name;
    }
}

class OperationTest : public ServiceTest, public ::testing::WithParamInterface<std::size_t> {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        const auto found = cases().find(entry.name);
        ASSERT_NE(found, cases().end()) << entry.name << " has no case";
        operation = found->second;
    }
    void answer(int status, std::string body) {
        backend.on(method, operation.path).reply(status, std::move(body));
    }

    const Operation& entry = *api::all.at(GetParam());
    const std::string method{methodName(entry.method)};
    Case operation;
};

TEST_P(OperationTest, SendsItsMethodPathHeadersAndBody) {
    EXPECT_TRUE(entry.match(operation.path)) << operation.path << " is not " << entry.path;
    EXPECT_EQ(operation.idUsuario.has_value(), entry.userHeader != UserHeader::none);
    answer(200, operation.goodAnswer);
    const std::string body = operation.run(true);

    const std::vector<RecordedRequest> requests = backend.requests();
    ASSERT_EQ(requests.size(), 1u);
    const RecordedRequest& request = requests[0];
    EXPECT_EQ(request.method, method);
    EXPECT_EQ(request.path, operation.path);
    // Host is HTTP's own; Content-Length comes with a body. Nothing else may be sent.
    std::vector<std::string> expectedHeaders = {"Host", "Content-Type"};
    if (operation.idUsuario) expectedHeaders.push_back("idUsuario");
    if (request.method != "GET") expectedHeaders.push_back("Content-Length");
    EXPECT_EQ(request.headerNames(), expectedHeaders);
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("idUsuario"), operation.idUsuario
                                               ? std::optional<std::string>(*operation.idUsuario)
                                               : std::nullopt);
    EXPECT_EQ(request.body, body);
    if (request.method != "GET") {
        // One JSON object, one member per line.
        EXPECT_TRUE(Json::parse(request.body).is_object());
        EXPECT_THAT(request.body, ::testing::StartsWith("{\n    \""));
    }
}

TEST_P(OperationTest, AnyStatusBut200IsItsFailureWhateverTheBody) {
    for (int status : {201, 204, 400, 404, 500}) {
        SCOPED_TRACE(status);
        answer(status, operation.goodAnswer);
        EXPECT_EQ(jsonErrorLines([&] { operation.run(false); }), 0);
    }
}

TEST_P(OperationTest, NoAnswerAtAllIsItsFailure) {
    backend.on(method, operation.path).closeWithoutAnswer();
    operation.run(false);
}

using ReadingOperationTest = OperationTest;

TEST_P(ReadingOperationTest, JsonOfAnotherShapeIsItsFailureWithoutLogLine) {
    for (const char* body : {"42", "null", "\"texto\"", "{}", "[{}]", R"({"idAbonado": "57"})"}) {
        SCOPED_TRACE(body);
        answer(200, body);
        EXPECT_EQ(jsonErrorLines([&] { operation.run(false); }), 0);
    }
}

// The operations whose result survives a body that is not JSON have their own tests.
using NotJsonFailingOperationTest = OperationTest;

TEST_P(NotJsonFailingOperationTest, BodyThatIsNotJsonPrintsOneJsonErrorLineAndFails) {
    for (const char* body : {"", "not JSON at all", "[1, 2", "{\"a\": 1} trailing"}) {
        SCOPED_TRACE(body);
        answer(200, body);
        EXPECT_EQ(jsonErrorLines([&] { operation.run(false); }), 1);
    }
}

using FlagOperationTest = OperationTest;

TEST_P(FlagOperationTest, Any200BodyIsSuccessAndNeverRead) {
    for (const char* body : {"", "not JSON at all", "[1, 2", R"({"idAbonado": "x"})"}) {
        SCOPED_TRACE(body);
        answer(200, body);
        EXPECT_EQ(jsonErrorLines([&] { operation.run(true); }), 0);
    }
}

std::string operationName(const ::testing::TestParamInfo<std::size_t>& info) {
    return std::string(api::all.at(info.param)->name);
}

INSTANTIATE_TEST_SUITE_P(AllOperations, OperationTest,
                         ::testing::Range<std::size_t>(0, api::all.size()), operationName);
INSTANTIATE_TEST_SUITE_P(
    ReadingOperations, ReadingOperationTest,
    ::testing::ValuesIn(operationsWhere([](const Case& c) { return c.readsBody; })), operationName);
INSTANTIATE_TEST_SUITE_P(NotJsonFailingOperations, NotJsonFailingOperationTest,
                         ::testing::ValuesIn(operationsWhere([](const Case& c) {
                             return c.notJsonFails;
                         })),
                         operationName);
INSTANTIATE_TEST_SUITE_P(FlagOperations, FlagOperationTest,
                         ::testing::ValuesIn(operationsWhere([](const Case& c) {
                             return !c.readsBody;
                         })),
                         operationName);

}  // namespace
