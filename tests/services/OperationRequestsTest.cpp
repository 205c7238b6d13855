// Every backend operation, run against the loopback backend: the request it sends (method, path,
// headers in order, body) and which answers count as its success.

#include <gmock/gmock.h>

#include <optional>
#include <vector>

#include "services/CenterService.h"
#include "services/ClientsService.h"
#include "services/EquipmentsService.h"
#include "services/PaymentsService.h"
#include "services/ReceiptsService.h"
#include "services/ReservationService.h"
#include "services/UsuariosService.h"
#include "tests/services/ServiceTestSupport.h"

namespace {

struct Operation {
    const char* name;
    const char* method;
    const char* path;
    std::optional<const char*> idUsuario;  // the header's value; none for account operations
    std::string goodAnswer;                // a 200 body the operation takes as its success
    bool readsBody;
    bool notJsonFails;  // a 200 body that is not JSON gives the failure result
    // Calls the operation on fresh records and checks its result: the success result when
    // `success`, otherwise the failure result. Gives the body it expects to have been sent.
    std::function<std::string(bool success)> run;
};

std::vector<Operation> operations() {
    const std::string payments = Json::array({paymentJson(77, 12)}).dump();
    return {
        {"createUser", "POST", "/api/usuarios/crear", std::nullopt, R"({"idUsuario": 15})", true,
         false,
         [](bool success) {
             UserRef user = sampleUser();
             user->idUsuario = 99;
             const std::string body = user->jsonRepresentation();
             UserRef result = UsuariosService::createUser(user);
             EXPECT_EQ(result, user);
             EXPECT_EQ(user->idUsuario, success ? 15 : 0);
             return body;
         }},
        {"createCenters", "POST", "/api/centros/crear", "9", R"({"idCentro": 3})", true, false,
         [](bool success) {
             CenterRef center = sampleCenter(5);
             center->idCentro = 99;
             const std::string body = center->jsonRepresentation();
             CenterRef result = CenterService::createCenters(center, 9);
             EXPECT_EQ(result, center);
             EXPECT_EQ(center->idCentro, success ? 3 : 0);
             return body;
         }},
        {"getCenter", "GET", "/api/centros/usuario/-1", "-1", centerJson(5).dump(), true, true,
         [](bool success) {
             CenterRef center = CenterService::getCenter(-1);
             EXPECT_EQ(center->idCentro, success ? 5 : 0);
             EXPECT_EQ(center->nombreCentro, success ? "Centro Norte" : "");
             return std::string();
         }},
        {"getClientsCenter", "GET", "/api/abonados/centro/3", "7",
         Json::array({clientJson(1), clientJson(2)}).dump(), true, true,
         [](bool success) {
             EXPECT_EQ(ClientsService::getClientsCenter(3, 7).size(), success ? 2u : 0u);
             return std::string();
         }},
        {"getClientInformation", "GET", "/api/abonados/12", "7", clientJson(12).dump(), true, true,
         [](bool success) {
             ClientRef client = ClientsService::getClientInformation(12, 7);
             if (success) {
                 EXPECT_TRUE(client && client->idAbonado == 12);
             } else {
                 EXPECT_EQ(client, nullptr);
             }
             return std::string();
         }},
        {"createClient", "POST", "/api/abonados/crear", "7", R"({"idAbonado": 57})", true, false,
         [](bool success) {
             ClientRef client = sampleClient();
             client->idCentroDeportivo = 3;
             const std::string body = client->jsonRepresentation();
             EXPECT_EQ(ClientsService::createClient(client, 7), success);
             EXPECT_EQ(client->idAbonado, success ? 57 : 0);
             return body;
         }},
        {"updateClient", "PUT", "/api/abonados/actualizar", "7", "", false, false,
         [](bool success) {
             ClientRef client = sampleClient();
             client->idAbonado = 12;
             const std::string body = client->jsonRepresentation();
             EXPECT_EQ(ClientsService::updateClient(client, 7), success);
             return body;
         }},
        {"createReceipt", "POST", "/api/cuotas/crear", "7", "", false, false,
         [](bool success) {
             auto receipt = std::make_shared<Receipt>(12, 30.0, "Mensual");
             const std::string body = receipt->jsonRepresentation();
             EXPECT_EQ(ReceiptsService::createReceipt(7, receipt), success);
             return body;
         }},
        {"getReceiptForUser", "GET", "/api/cuotas/12", "7",
         R"({"importe": 45.5, "periodicidad": "Mensual"})", true, true,
         [](bool success) {
             ReceiptRef fee = ReceiptsService::getReceiptForUser(7, 12);
             EXPECT_EQ(fee->idAbonado, 12);
             EXPECT_EQ(fee->importe, success ? 45.5 : 0.0);
             EXPECT_EQ(fee->periodicidad, success ? "Mensual" : "");
             return std::string();
         }},
        {"getEquipmentsForCenter", "GET", "/api/equipamiento/centro/4", "7",
         Json::array({equipmentJson(3, Json::array({reservationJson(8)}))}).dump(), true, true,
         [](bool success) {
             EXPECT_EQ(EquipmentsService::getEquipmentsForCenter(4, 7).size(), success ? 1u : 0u);
             return std::string();
         }},
        {"createEquipment", "POST", "/api/equipamiento/crear", "7", "", false, false,
         [](bool success) {
             auto equipment = std::make_shared<Equipment>(0, 12, "Remo", "Sala 1");
             const std::string body = equipment->jsonRepresentation();
             EXPECT_EQ(EquipmentsService::createEquipment(7, equipment), success);
             EXPECT_EQ(equipment->idEquipamiento, 0);
             return body;
         }},
        {"createReservationForEquipment", "POST", "/api/equipamiento/reservar", "7", "", false,
         false,
         [](bool success) {
             // An end before the start goes out as it is.
             auto reservation = std::make_shared<Reservation>(
                 3, 0, 41, dayAndTime("2019-05-04T18:00:00"), dayAndTime("2019-05-04T17:30:00"));
             const std::string body = reservation->jsonRepresentation();
             EXPECT_EQ(ReservationService::createReservationForEquipment(7, reservation), success);
             EXPECT_EQ(reservation->idReserva, 0);
             return body;
         }},
        {"getPendingPayments", "GET", "/api/pagos/pendientes/4/3/2019", "9", payments, true, true,
         [](bool success) {
             EXPECT_EQ(PaymentsService::getPendingPayments(4, 9, 3, 2019).size(),
                       success ? 1u : 0u);
             return std::string();
         }},
        {"getPaidPayments", "GET", "/api/pagos/abonados/4/12/2018", "9", payments, true, true,
         [](bool success) {
             EXPECT_EQ(PaymentsService::getPaidPayments(4, 9, 12, 2018).size(), success ? 1u : 0u);
             return std::string();
         }},
        {"createPayment", "POST", "/api/pagos/crear", "7", "", false, false,
         [](bool success) {
             ClientRef client = sampleClient();
             client->idAbonado = 12;
             PaymentRef payment = Payment::make(0, client, 3, 2019);
             const std::string body = payment->jsonRepresentation();
             EXPECT_EQ(PaymentsService::createPayment(7, payment), success);
             return body;
         }},
    };
}

std::vector<std::size_t> operationsWhere(bool (*chosen)(const Operation&)) {
    std::vector<std::size_t> indices;
    const std::vector<Operation> all = operations();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (chosen(all[i])) indices.push_back(i);
    }
    return indices;
}

class OperationTest : public ServiceTest, public ::testing::WithParamInterface<std::size_t> {
protected:
    Operation operation = operations().at(GetParam());
    void answer(int status, std::string body) {
        backend.on(operation.method, operation.path).reply(status, std::move(body));
    }
};

TEST_P(OperationTest, SendsItsMethodPathHeadersAndBody) {
    answer(200, operation.goodAnswer);
    const std::string body = operation.run(true);

    const std::vector<RecordedRequest> requests = backend.requests();
    ASSERT_EQ(requests.size(), 1u);
    const RecordedRequest& request = requests[0];
    EXPECT_EQ(request.method, operation.method);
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
    backend.on(operation.method, operation.path).closeWithoutAnswer();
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
    return operations().at(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(AllOperations, OperationTest,
                         ::testing::Range<std::size_t>(0, operations().size()), operationName);
INSTANTIATE_TEST_SUITE_P(ReadingOperations, ReadingOperationTest,
                         ::testing::ValuesIn(operationsWhere([](const Operation& o) {
                             return o.readsBody;
                         })),
                         operationName);
INSTANTIATE_TEST_SUITE_P(NotJsonFailingOperations, NotJsonFailingOperationTest,
                         ::testing::ValuesIn(operationsWhere([](const Operation& o) {
                             return o.notJsonFails;
                         })),
                         operationName);
INSTANTIATE_TEST_SUITE_P(FlagOperations, FlagOperationTest,
                         ::testing::ValuesIn(operationsWhere([](const Operation& o) {
                             return !o.readsBody;
                         })),
                         operationName);

}  // namespace
