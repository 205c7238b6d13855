#include "model/StoredSession.h"

#include "platform/CredentialStore.h"
#include "platform/KeyValueStore.h"
#include "tests/support/ScratchConfigHome.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string fileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class StoredSessionTest : public ::testing::Test {
protected:
    ScratchConfigHome home;
};

TEST_F(StoredSessionTest, NothingStoredIsNoSession) { EXPECT_EQ(StoredSession::read(), nullptr); }

TEST_F(StoredSessionTest, RoundTripKeepsIdEmailAndPasswordApart) {
    if (!sessionBusNamed()) GTEST_SKIP() << "no session bus for the Secret Service";
    StoredSession::write(*Credentials::make(42, "ana@example.com", "contraseña secreta"));

    CredentialsRef session = StoredSession::read();
    ASSERT_TRUE(session);
    EXPECT_EQ(session->idUsuario, 42);
    EXPECT_EQ(session->email, "ana@example.com");
    EXPECT_EQ(session->password, "contraseña secreta");

    // The key-value file holds no password, neither as text nor inside an encoded value.
    const std::string file = fileText(home.storeFile());
    EXPECT_EQ(file.find("contraseña"), std::string::npos);
    const auto archive = nlohmann::json::parse(*KeyValueStore::standard().value("credentials"));
    EXPECT_EQ(archive, nlohmann::json({{"email", "ana@example.com"}, {"idUsuario", "42"}}));
    EXPECT_EQ(CredentialStore::standard().readPassword(), "contraseña secreta");
}

TEST_F(StoredSessionTest, ALaterWriteReplacesTheSession) {
    if (!sessionBusNamed()) GTEST_SKIP() << "no session bus for the Secret Service";
    StoredSession::write(*Credentials::make(1, "first@example.com", "one"));
    StoredSession::write(*Credentials::make(2, "second@example.com", "two"));
    CredentialsRef session = StoredSession::read();
    ASSERT_TRUE(session);
    EXPECT_EQ(session->idUsuario, 2);
    EXPECT_EQ(session->email, "second@example.com");
    EXPECT_EQ(session->password, "two");
}

TEST_F(StoredSessionTest, AnOlderArchiveWithThePasswordIsReadAndMovedOnTheNextWrite) {
    KeyValueStore::standard().setValue(
        "credentials", R"({"email": "ana@example.com", "password": "antigua", "idUsuario": "42"})");
    CredentialsRef session = StoredSession::read();
    ASSERT_TRUE(session);
    EXPECT_EQ(session->idUsuario, 42);
    EXPECT_EQ(session->email, "ana@example.com");
    EXPECT_EQ(session->password, "antigua");

    StoredSession::write(*session);
    const std::string archive = *KeyValueStore::standard().value("credentials");
    EXPECT_FALSE(nlohmann::json::parse(archive).contains("password"));
    if (sessionBusNamed()) {
        EXPECT_EQ(StoredSession::read()->password, "antigua");
    }
}

TEST_F(StoredSessionTest, TheCredentialStoreWinsOverAnOlderArchivesPassword) {
    if (!sessionBusNamed()) GTEST_SKIP() << "no session bus for the Secret Service";
    ASSERT_TRUE(CredentialStore::standard().storePassword("nueva"));
    KeyValueStore::standard().setValue(
        "credentials", R"({"email": "ana@example.com", "password": "antigua", "idUsuario": "42"})");
    EXPECT_EQ(StoredSession::read()->password, "nueva");
}

TEST_F(StoredSessionTest, WithoutAPasswordItemThePasswordIsEmpty) {
    KeyValueStore::standard().setValue("credentials",
                                       R"({"email": "ana@example.com", "idUsuario": "42"})");
    CredentialsRef session = StoredSession::read();
    ASSERT_TRUE(session);
    EXPECT_EQ(session->password, "");
}

TEST_F(StoredSessionTest, ValuesThatCannotBeDecodedAreNoSession) {
    const std::string values[] = {
        R"({"email": "", "idUsuario": "42"})",
        R"({"email": "ana@example.com", "idUsuario": "cuarenta"})",
        R"({"email": "ana@example.com"})",
        R"({"idUsuario": "42"})",
        R"({"email": 5, "idUsuario": "42"})",
        "bplist00\xd4\x01\x02\x03\x04\x05\x06\x07\x0a",
        "",
        std::string("\xff\x00\xfe", 3),
    };
    for (const std::string& value : values) {
        ASSERT_TRUE(KeyValueStore::standard().setValue("credentials", value));
        EXPECT_EQ(StoredSession::read(), nullptr) << value;
        EXPECT_EQ(StoredSession::readUser(), nullptr) << value;
        EXPECT_TRUE(StoredSession::isStored()) << value;
    }
}

TEST_F(StoredSessionTest, TheUserAloneComesWithoutThePassword) {
    EXPECT_FALSE(StoredSession::isStored());
    EXPECT_EQ(StoredSession::readUser(), nullptr);
    // An older archive still holding the password: the user alone leaves it out all the same.
    KeyValueStore::standard().setValue(
        "credentials", R"({"email": "ana@example.com", "idUsuario": "42", "password": "antigua"})");
    CredentialsRef user = StoredSession::readUser();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->idUsuario, 42);
    EXPECT_EQ(user->email, "ana@example.com");
    EXPECT_EQ(user->password, "");
    EXPECT_TRUE(StoredSession::isStored());
}

TEST_F(StoredSessionTest, AStoreFileThatIsNotAKeyFileIsNoSession) {
    std::filesystem::create_directories(home.storeFile().parent_path());
    std::ofstream(home.storeFile()) << "[defaults]\ncredentials=%%% not base64 at all %%%\n";
    EXPECT_EQ(StoredSession::read(), nullptr);
}

}  // namespace
