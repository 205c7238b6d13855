// SPDX-License-Identifier: Apache-2.0
#include "services/UsuariosService.h"
#include "tests/services/ServiceTestSupport.h"

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using UsuariosServiceTest = ServiceTest;

TEST_F(UsuariosServiceTest, NewIdGoesIntoTheVeryUserGiven) {
    backend.on("POST", "/api/usuarios/crear").reply(200, R"({"otro": [1], "idUsuario": 15})");
    UserRef user = sampleUser();
    // Compares the shared pointers, so an equal copy would not pass.
    EXPECT_EQ(UsuariosService::createUser(user), user);
    EXPECT_EQ(user->idUsuario, 15);
    EXPECT_EQ(user->nombre, "Lucía");
}

TEST_F(UsuariosServiceTest, BodyThatIsNotJsonLeavesTheIdAsItWas) {
    backend.on("POST", "/api/usuarios/crear").reply(200, "<html>ok</html>");
    UserRef user = sampleUser();
    // Starts from 4, which differs from the 0 used for an unusable answer.
    user->idUsuario = 4;
    EXPECT_EQ(jsonErrorLines([&] { UsuariosService::createUser(user); }), 1);
    EXPECT_EQ(user->idUsuario, 4);
}

TEST_F(UsuariosServiceTest, AnswerWithoutAnIntegralIdGivesIdZero) {
    // Text, a fraction, another key, an enclosing array and null are all rejected, with no
    // conversion attempted.
    for (const char* body : {R"({"idUsuario": "15"})", R"({"idUsuario": 1.5})", R"({"id": 15})",
                             R"([{"idUsuario": 15}])", R"({"idUsuario": null})"}) {
        SCOPED_TRACE(body);
        backend.on("POST", "/api/usuarios/crear").reply(200, body);
        UserRef user = sampleUser();
        user->idUsuario = 4;
        UsuariosService::createUser(user);
        EXPECT_EQ(user->idUsuario, 0);
    }
}

TEST_F(UsuariosServiceTest, TheAnswersSetupTokenIsHandedToTheCaller) {
    const struct {
        int status;
        const char* body;
        const char* token;
    } cases[] = {
        {200, R"({"idUsuario": 15, "token": "alta-15"})", "alta-15"},
        {200, R"({"idUsuario": 15})", ""},  // a backend without setup tokens
        {200, R"({"idUsuario": 15, "token": 7})", ""},
        {500, R"({"idUsuario": 15, "token": "alta-15"})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        backend.on("POST", "/api/usuarios/crear").reply(c.status, c.body);
        std::string setupToken = "of an earlier user";
        UsuariosService::createUser(sampleUser(), &setupToken);
        EXPECT_EQ(setupToken, c.token);
    }
}

TEST_F(UsuariosServiceTest, OnlyAConflictTellsTheAddressBelongsToAnotherAccount) {
    const struct {
        int status;
        const char* body;
        bool emailTaken;
        std::int64_t idUsuario;
    } cases[] = {
        {409, R"({"error": "the e-mail address is already registered"})", true, 0},
        {400, R"({"error": "member \"email\" must be a string without U+0000"})", false, 0},
        {500, "", false, 0},
        {200, R"({"idUsuario": 15})", false, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        backend.on("POST", "/api/usuarios/crear").reply(c.status, c.body);
        UserRef user = sampleUser();
        user->email = "ocupada@centro.es";
        bool emailTaken = !c.emailTaken;
        UsuariosService::createUser(user, nullptr, &emailTaken);
        EXPECT_EQ(emailTaken, c.emailTaken);
        EXPECT_EQ(user->idUsuario, c.idUsuario);
        EXPECT_EQ(nlohmann::json::parse(backend.requests().back().body)["email"],
                  "ocupada@centro.es");
    }
}

}  // namespace
