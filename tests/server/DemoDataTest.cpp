// SPDX-License-Identifier: Apache-2.0
// --demo on both engines: the demo manager signs in, and its centre holds what a person trying
// the application expects to see; a second start adds nothing.

#include <ctime>

#include <gtest/gtest.h>

#include "tests/server/support/ServerFixture.h"
#include "tests/server/support/Snapshot.h"

namespace {

// Starts the server with --demo and checks, through its HTTP API and its standard output, what
// such a start leaves behind. SetUp first starts the server without demo data, so the startServer
// call in each test is a restart with the option added. The password, chosen through the
// environment or cut out of the printed line, goes to signIn. In the long test, the user id that
// signIn returns then acts in the requests that follow, and monthBefore supplies the months whose
// payments are read.
class DemoDataTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();  // a first start without demo data
    }
};

// {month, year} of the month `back` months before the current one, in local time.
std::pair<int, int> monthBefore(int back) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Counting months in one number lets the subtraction cross a year. In January 2024 with back =
    // 2 the index is 2024 * 12 + 0 - 2 = 24286, which gives month 24286 % 12 + 1 = 11 and year
    // 24286 / 12 = 2023.
    const int index = (local.tm_year + 1900) * 12 + local.tm_mon - back;
    return {index % 12 + 1, index / 12};
}

std::int64_t signIn(ApiClient& api, const std::string& password) {
    // Nobody is signed in yet, so nullopt takes the place of the acting user's id.
    const ApiAnswer answer =
        api.post("/api/credenciales/login", Forms::credentials("demo@centro.example", password),
                 std::nullopt);
    EXPECT_EQ(answer.status, 200) << answer.text;
    // The EXPECT above does not stop the function, so a refused sign-in returns 0 here instead of
    // looking for an id in an error body.
    return answer.status == 200 ? answer.json().at("idUsuario").get<std::int64_t>() : 0;
}

TEST_P(DemoDataTest, DemoManagerHasACenterFullOfData) {
    startServer({"--demo"}, {{"CENTRO_DEMO_PASSWORD", "clave-de-prueba"}});
    // A fatal failure inside startServer only leaves startServer, so it has to be looked for here
    // before going on.
    ASSERT_FALSE(HasFatalFailure());
    // The password chosen is not written out; what is written says where it is.
    EXPECT_NE(server->standardOutput().find("demo manager: demo@centro.example password: the one "
                                            "in CENTRO_DEMO_PASSWORD\n"),
              std::string::npos)
        << server->standardOutput();
    EXPECT_EQ(server->standardOutput().find("clave-de-prueba"), std::string::npos);

    Manager demo;
    demo.user = signIn(*api, "clave-de-prueba");
    const ApiAnswer center =
        api->get("/api/centros/usuario/" + std::to_string(demo.user), demo.user);
    ASSERT_EQ(center.status, 200);
    demo.centre = center.json().at("idCentro").get<std::int64_t>();

    const nlohmann::json clients =
        api->get("/api/abonados/centro/" + std::to_string(demo.centre), demo.user).json();
    EXPECT_GE(clients.size(), 35u);
    bool lowerCase = false;
    bool accented = false;
    for (const auto& client : clients) {
        // The first byte of the surnames decides both flags. The demo data must hold at least one
        // surname starting with a to z and one starting outside ASCII.
        const std::string surnames = client.at("apellidos").get<std::string>();
        lowerCase = lowerCase || (surnames[0] >= 'a' && surnames[0] <= 'z');
        // In UTF-8 a letter outside ASCII starts with a byte of 0x80 or more. Without the cast a
        // signed char would be negative there (0xC3 is -61) and the comparison would never hold.
        accented = accented || static_cast<unsigned char>(surnames[0]) >= 0x80;
        const ApiAnswer fee = api->get(
            "/api/cuotas/" + std::to_string(client.at("idAbonado").get<std::int64_t>()), demo.user);
        EXPECT_EQ(fee.status, 200) << surnames;
    }
    EXPECT_TRUE(lowerCase);
    EXPECT_TRUE(accented);

    const nlohmann::json equipment =
        api->get("/api/equipamiento/centro/" + std::to_string(demo.centre), demo.user).json();
    ASSERT_EQ(equipment.size(), 5u);
    for (const auto& item : equipment) {
        EXPECT_FALSE(item.at("reservas").empty()) << item.at("nombreEquipamiento");
    }

    for (int back = 0; back < 3; ++back) {
        const auto [mes, anio] = monthBefore(back);
        const std::string month = "/" + std::to_string(mes) + "/" + std::to_string(anio);
        const auto paid =
            api->get("/api/pagos/abonados/" + std::to_string(demo.centre) + month, demo.user)
                .json();
        const auto pending =
            api->get("/api/pagos/pendientes/" + std::to_string(demo.centre) + month, demo.user)
                .json();
        EXPECT_FALSE(paid.empty()) << month;
        EXPECT_FALSE(pending.empty()) << month;
        // For each of the three months the paid and the pending list together have as many entries
        // as the centre has clients.
        EXPECT_EQ(paid.size() + pending.size(), clients.size()) << month;
    }

    // Started again with --demo, the server keeps what it has.
    const auto rows = rowCounts(database->location());
    // The second start gets another password on purpose: the sign-in at the end still uses the
    // first one, which shows that the account was left as it was.
    startServer({"--demo"}, {{"CENTRO_DEMO_PASSWORD", "otra-clave"}});
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_NE(server->standardOutput().find("demo manager: demo@centro.example (already present"),
              std::string::npos)
        << server->standardOutput();
    EXPECT_EQ(server->standardOutput().find("otra-clave"), std::string::npos);
    EXPECT_EQ(rowCounts(database->location()), rows);
    EXPECT_EQ(signIn(*api, "clave-de-prueba"), demo.user);
}

TEST_P(DemoDataTest, WithoutAChosenPasswordARandomOneIsPrintedOnce) {
    startServer({"--demo"}, {{"CENTRO_DEMO_PASSWORD", ""}});
    ASSERT_FALSE(HasFatalFailure());
    const std::string output = server->standardOutput();
    const std::string marker = "demo manager: demo@centro.example password: ";
    const std::size_t at = output.find(marker);
    ASSERT_NE(at, std::string::npos) << output;
    // The password runs from the end of the marker to the end of its line. The marker has 44
    // characters, so with the marker at 0 and the line break at 60 the length is 60 - 0 - 44 = 16.
    const std::string password =
        output.substr(at + marker.size(), output.find('\n', at) - at - marker.size());
    EXPECT_GE(password.size(), 12u);
    // Signing in proves that the printed text is the real password; signIn returns 0 when it is
    // refused.
    EXPECT_GT(signIn(*api, password), 0);
    // Nowhere in the log.
    EXPECT_EQ(server->standardError().find(password), std::string::npos);
}

CENTRO_ENGINE_TESTS(DemoDataTest);

}  // namespace
