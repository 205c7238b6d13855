// SPDX-License-Identifier: Apache-2.0
// Users, credentials, sign-in and centres, against the real server on both engines.

#include <gtest/gtest.h>

#include <optional>

#include "server/storage/OpenDatabase.h"
#include "tests/server/support/ServerFixture.h"

namespace {

// Drives the account side of the HTTP API: making users, attaching credentials to them, signing
// in, and creating and looking up centres, with what each refuses. The calls build on each other:
// a user comes first, credentials are attached to its id, a session follows, and only then can a
// centre be made in that user's name. Cases that expect refusals finish by using the same user or
// address again, or by reading the centre back, which shows that a refused request left nothing
// behind. The class adds nothing to ServerTest beyond a suite name of its own.
class AccountRoutesTest : public ServerTest {};

TEST_P(AccountRoutesTest, UserCreationAnswersANewIdEachTime) {
    const ApiAnswer first = api->post("/api/usuarios/crear", Forms::user("Ana"), std::nullopt);
    const ApiAnswer second = api->post("/api/usuarios/crear", Forms::user("Luis"), std::nullopt);
    // Both answers must be 200 before their JSON is used, since at() throws when idUsuario is
    // missing, as it would be in an error body.
    ASSERT_EQ(first.status, 200) << first.text;
    ASSERT_EQ(second.status, 200) << second.text;
    const auto one = first.json().at("idUsuario");
    const auto two = second.json().at("idUsuario");
    ASSERT_TRUE(one.is_number_integer());
    EXPECT_GT(one.get<std::int64_t>(), 0);
    EXPECT_NE(one, two);
    // Drawn at random, so that no one can name another user by counting: two users in a row
    // are not neighbours (one chance in 2^52 that this fails by luck).
    EXPECT_GT(std::abs(one.get<std::int64_t>() - two.get<std::int64_t>()), 1);
}

TEST_P(AccountRoutesTest, SignInAnswersTheUserForTheRightPairOnly) {
    // The address is registered in mixed case, so the sign-ins below show that its case is ignored
    // while that of the password is not.
    const Manager manager = createManager("Ana.Garcia@Correo.example", "contraseña-1");

    const ApiAnswer right =
        api->post("/api/credenciales/login",
                  Forms::credentials("Ana.Garcia@Correo.example", "contraseña-1"), std::nullopt);
    ASSERT_EQ(right.status, 200) << right.text;
    EXPECT_EQ(right.json().at("idUsuario"), manager.user);
    EXPECT_TRUE(right.json().at("token").is_string()) << right.text;

    // The e-mail address is compared regardless of letter case.
    const ApiAnswer otherCase =
        api->post("/api/credenciales/login",
                  Forms::credentials("ana.garcia@correo.EXAMPLE", "contraseña-1"), std::nullopt);
    EXPECT_EQ(otherCase.status, 200) << otherCase.text;

    // Each pair breaks one half: a wrong password, the right one in capitals, an empty one, and an
    // unknown address with a password valid elsewhere. The empty password is a plain 401 here,
    // whereas creating credentials with one answers 400.
    const struct {
        const char* email;
        const char* password;
    } refused[] = {
        {"Ana.Garcia@Correo.example", "contraseña-2"},
        {"Ana.Garcia@Correo.example", "CONTRASEÑA-1"},
        {"Ana.Garcia@Correo.example", ""},
        {"nadie@correo.example", "contraseña-1"},
    };
    for (const auto& attempt : refused) {
        const ApiAnswer answer =
            api->post("/api/credenciales/login",
                      Forms::credentials(attempt.email, attempt.password), std::nullopt);
        EXPECT_EQ(answer.status, 401) << attempt.email << " / " << attempt.password;
        EXPECT_TRUE(answer.json().at("error").is_string()) << answer.text;
    }
}

TEST_P(AccountRoutesTest, CredentialCreationRefusals) {
    const Manager taken = createManager("ocupado@correo.example");
    const ApiAnswer fresh = api->post("/api/usuarios/crear", Forms::user(), std::nullopt);
    ASSERT_EQ(fresh.status, 200);
    const auto freshUser = fresh.json().at("idUsuario").get<std::int64_t>();
    const std::string setup = "Bearer " + fresh.json().at("token").get<std::string>();

    const struct {
        const char* what;
        httplib::Headers headers;
        nlohmann::json body;
        int status;
    } cases[] = {
        {"no idUsuario header", {}, Forms::credentials("nuevo@correo.example", "clave-nueva"), 400},
        {"idUsuario not decimal",
         {{"idUsuario", "doce"}},
         Forms::credentials("nuevo@correo.example", "clave-nueva"),
         400},
        // A setup token belongs to its user: with another's, as with none, a user that does not
        // exist, one that has credentials and a fresh one look the same.
        {"user does not exist",
         {{"idUsuario", "987654"}, {"Authorization", setup}},
         Forms::credentials("nuevo@correo.example", "clave-nueva"),
         401},
        {"user has credentials",
         {{"idUsuario", std::to_string(taken.user)}, {"Authorization", setup}},
         Forms::credentials("otro@correo.example", "clave-nueva"),
         401},
        {"no setup token",
         {{"idUsuario", std::to_string(freshUser)}},
         Forms::credentials("nuevo@correo.example", "clave-nueva"),
         401},
        {"a session token instead of the setup token",
         {{"idUsuario", std::to_string(freshUser)},
          {"Authorization", "Bearer " + api->token(taken.user).value_or("")}},
         Forms::credentials("nuevo@correo.example", "clave-nueva"),
         401},
        {"e-mail taken, other letter case",
         {{"idUsuario", std::to_string(freshUser)}, {"Authorization", setup}},
         Forms::credentials("OCUPADO@correo.example", "clave-nueva"),
         409},
        {"empty password",
         {{"idUsuario", std::to_string(freshUser)}, {"Authorization", setup}},
         Forms::credentials("nuevo@correo.example", ""),
         400},
        {"empty e-mail",
         {{"idUsuario", std::to_string(freshUser)}, {"Authorization", setup}},
         Forms::credentials("", "clave-nueva"),
         400},
        {"password of seven characters (eight bytes)",
         {{"idUsuario", std::to_string(freshUser)}, {"Authorization", setup}},
         Forms::credentials("nuevo@correo.example", "señales"),
         400},
    };
    for (const auto& attempt : cases) {
        httplib::Headers headers = attempt.headers;
        headers.emplace("Content-Type", "application/json");
        const ApiAnswer answer =
            api->send("POST", "/api/credenciales/crear", attempt.body.dump(), headers);
        EXPECT_EQ(answer.status, attempt.status) << attempt.what << ": " << answer.text;
    }

    // None of them attached anything: the fresh user can still get its credentials.
    EXPECT_EQ(api->post("/api/credenciales/login",
                        Forms::credentials("nuevo@correo.example", "clave-nueva"), std::nullopt)
                  .status,
              401);
    EXPECT_EQ(api->post("/api/credenciales/crear",
                        Forms::credentials("nuevo@correo.example", "clave-nueva"), freshUser)
                  .status,
              200);
    EXPECT_EQ(api->post("/api/credenciales/login",
                        Forms::credentials("otro@correo.example", "clave-nueva"), std::nullopt)
                  .status,
              401);
}

// An address of `bytes` bytes whose letters follow no pattern an engine could compress.
std::string addressOf(std::size_t bytes) {
    // The domain takes 15 of the bytes, so addressOf(254) puts 239 letters before it. For 15 bytes
    // or fewer the loop does not run and the domain alone comes back.
    const std::string domain = "@correo.example";
    std::string address;
    std::uint32_t state = 12345;
    while (address.size() + domain.size() < bytes) {
        // Unsigned arithmetic wraps at 2^32, so the sequence is the same on every run, and a
        // longer address begins with the letters of a shorter one. The letter is taken from the
        // upper 16 bits: the first state is 3554416254, which gives 54236, a multiple of 26, hence
        // 'a'.
        state = state * 1103515245u + 12345u;
        address.push_back(static_cast<char>('a' + (state >> 16) % 26));
    }
    return address + domain;
}

TEST_P(AccountRoutesTest, AddressesLongerThanMailAllowsAreRefusedAndLeaveNothing) {
    const std::string longest = addressOf(254);
    ASSERT_NE(createAccount(longest, "clave-larga"), 0);
    EXPECT_EQ(api->post("/api/credenciales/login", Forms::credentials(longest, "clave-larga"),
                        std::nullopt)
                  .status,
              200);

    const ApiAnswer fresh = api->post("/api/usuarios/crear", Forms::user(), std::nullopt);
    ASSERT_EQ(fresh.status, 200);
    const auto freshUser = fresh.json().at("idUsuario").get<std::int64_t>();
    const std::string setup = "Bearer " + fresh.json().at("token").get<std::string>();
    for (const std::size_t bytes : {std::size_t{8192}, std::size_t{255}}) {
        const std::string email = addressOf(bytes);
        const ApiAnswer created = api->post("/api/credenciales/crear",
                                            Forms::credentials(email, "clave-larga"), freshUser);
        EXPECT_EQ(created.status, 400) << bytes << " bytes: " << created.text;
        EXPECT_TRUE(created.json().contains("error")) << created.text;
        const ApiAnswer signIn = api->post("/api/credenciales/login",
                                           Forms::credentials(email, "clave-larga"), std::nullopt);
        EXPECT_EQ(signIn.status, 400) << bytes << " bytes: " << signIn.text;
        EXPECT_TRUE(signIn.json().contains("error")) << signIn.text;
    }
    // Nothing was attached to the user.
    EXPECT_EQ(api->post("/api/credenciales/crear",
                        Forms::credentials("corto@correo.example", "clave-larga"), freshUser)
                  .status,
              200);
}

// The user's creation may name the address its credentials are to have: one that an account
// has, whatever its letter case, is refused before any user is made.
TEST_P(AccountRoutesTest, UserCreationRefusesAnAddressAnAccountHasAndMakesNoUser) {
    ASSERT_NE(createAccount("Ocupada@Correo.example", "clave-larga"), 0);
    ASSERT_NE(createAccount("Íñigo@correo.example", "clave-larga"), 0);
    const auto users = [this] { return runSql("SELECT COUNT(*) FROM users").at(0).integer(0); };

    const struct {
        const char* what;
        std::optional<nlohmann::json> email;  // none: the body has no "email"
        int status;
    } cases[] = {
        {"the address an account has", "Ocupada@Correo.example", 409},
        {"the same in other letter cases", "oCUPADA@correo.EXAMPLE", 409},
        {"other letter cases beyond ASCII", "íÑIGO@CORREO.example", 409},
        {"a free address", "libre@correo.example", 200},
        {"no address, as a peer that knows nothing of it", std::nullopt, 200},
        {"an empty address, as none", "", 200},
        {"longer than mail allows", addressOf(255), 400},
        {"not a string", 12, 400},
        {"null", nullptr, 400},
    };
    for (const auto& attempt : cases) {
        nlohmann::json body = Forms::user();
        if (attempt.email) body["email"] = *attempt.email;
        const std::int64_t before = users();
        const ApiAnswer answer = api->post("/api/usuarios/crear", body, std::nullopt);
        EXPECT_EQ(answer.status, attempt.status) << attempt.what << ": " << answer.text;
        EXPECT_EQ(users(), before + (attempt.status == 200 ? 1 : 0)) << attempt.what;
        if (attempt.status == 200) {
            EXPECT_TRUE(answer.json().at("idUsuario").is_number_integer()) << answer.text;
        } else {
            EXPECT_TRUE(answer.json().at("error").is_string()) << answer.text;
        }
    }

    // The user made for the free address takes it; the address is then taken for the next.
    const ApiAnswer fresh = api->post(
        "/api/usuarios/crear", Forms::user("Ana", "Libre", "libre@correo.example"), std::nullopt);
    ASSERT_EQ(fresh.status, 200) << fresh.text;
    EXPECT_EQ(api->post("/api/credenciales/crear",
                        Forms::credentials("libre@correo.example", "clave-larga"),
                        fresh.json().at("idUsuario").get<std::int64_t>())
                  .status,
              200);
    EXPECT_EQ(api->post("/api/usuarios/crear", Forms::user("Otra", "Libre", "LIBRE@correo.example"),
                        std::nullopt)
                  .status,
              409);
}

// The other side of the seven-character refusal: "señaless" has eight characters and is accepted,
// then works for signing in.
TEST_P(AccountRoutesTest, APasswordOfEightCharactersIsTaken) {
    EXPECT_NE(createAccount("ocho@correo.example", "señaless"), 0);
    EXPECT_EQ(api->post("/api/credenciales/login",
                        Forms::credentials("ocho@correo.example", "señaless"), std::nullopt)
                  .status,
              200);
}

TEST_P(AccountRoutesTest, PasswordsAreStoredOnlyAsArgon2idHashes) {
    createManager("hash@correo.example", "una-clave-secreta");
    // The client goes before the server it talks to, and neither is used again in this test. The
    // database object stays, as its location is needed to open the storage.
    api.reset();
    server.reset();  // the test reads the database itself

    std::string error;
    const auto storage = openDatabase(database->location(), error);
    ASSERT_TRUE(storage) << error;
    // Declared outside the transaction so that the rows can still be examined once it has ended.
    SqlRows rows;
    ASSERT_TRUE(storage->transaction(TransactionKind::read, [&](SqlSession& sql) {
        rows = sql.query("SELECT password_hash FROM credentials");
        return true;
    }));
    // createManager registers one credential, so exactly one row is expected. The check must also
    // stop the test here, because front() on an empty result is undefined.
    ASSERT_EQ(rows.size(), 1u);
    const std::string hash = rows.front().text(0);
    EXPECT_TRUE(hash.starts_with("$argon2id$")) << hash;
    EXPECT_EQ(hash.find("una-clave-secreta"), std::string::npos);
}

TEST_P(AccountRoutesTest, CenterLookupAnswersTheWholeCenterObject) {
    const Manager manager = createManager("centro@correo.example");
    const ApiAnswer answer =
        api->get("/api/centros/usuario/" + std::to_string(manager.user), manager.user);
    ASSERT_EQ(answer.status, 200) << answer.text;
    nlohmann::json expected = Forms::center(manager.user);
    expected["idCentro"] = manager.centre;
    EXPECT_EQ(answer.json(), expected);
}

TEST_P(AccountRoutesTest, CenterCreationAndLookupRefusals) {
    const Manager first = createManager("primero@correo.example");
    // A second user with credentials, and so a session, but no centre yet.
    const std::int64_t secondUser = createAccount("segundo@correo.example", "clave-larga");
    ASSERT_NE(secondUser, 0);

    // idGestor must be the acting user.
    EXPECT_EQ(api->post("/api/centros/crear", Forms::center(first.user), secondUser).status, 403);
    // One centre per manager.
    EXPECT_EQ(api->post("/api/centros/crear", Forms::center(first.user, "Otro"), first.user).status,
              409);
    // An acting user that does not exist has no session.
    EXPECT_EQ(api->post("/api/centros/crear", Forms::center(424242), 424242).status, 401);

    const std::string firstPath = "/api/centros/usuario/" + std::to_string(first.user);
    const std::string secondPath = "/api/centros/usuario/" + std::to_string(secondUser);
    const ApiAnswer none = api->get(secondPath, secondUser);
    const ApiAnswer someoneElses = api->get(firstPath, secondUser);
    EXPECT_EQ(none.status, 404);  // no centre yet
    // Someone else's centre answers exactly as none would.
    EXPECT_EQ(someoneElses.status, 404);
    EXPECT_EQ(someoneElses.text, none.text);
    EXPECT_EQ(api->get(firstPath, 424242).status, 401);        // unknown acting user
    EXPECT_EQ(api->get(firstPath, std::nullopt).status, 400);  // no acting user

    // The refusals left the first centre as it was and gave the second user none.
    const ApiAnswer lookup = api->get(firstPath, first.user);
    ASSERT_EQ(lookup.status, 200);
    EXPECT_EQ(lookup.json().at("nombreCentro"), samples::value::nombreCentro);
    EXPECT_EQ(lookup.json().at("idCentro"), first.centre);
    EXPECT_EQ(api->get(secondPath, secondUser).status, 404);
}

CENTRO_ENGINE_TESTS(AccountRoutesTest);

}  // namespace
