// SPDX-License-Identifier: Apache-2.0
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

// Checks how StoredSession splits a signed-in user between two stores: id and email in the
// key-value file, password and token in the credential store. Tests write through StoredSession
// and then look into both stores directly, or plant a value under "credentials" and see what the
// reads make of it. Every fixture test works in its own scratch configuration folder, and those
// that depend on the Secret Service skip when no session bus is named. This helper returns the
// file's raw bytes, or an empty string when it cannot be opened.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class StoredSessionTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so none sees what an earlier one wrote to its
    // store file.
    ScratchConfigHome home;
};

TEST_F(StoredSessionTest, NothingStoredIsNoSession) { EXPECT_EQ(StoredSession::read(), nullptr); }

CredentialsRef signedIn(std::int64_t id, const std::string& email, const std::string& password,
                        const std::string& token) {
    CredentialsRef credentials = Credentials::make(id, email, password);
    credentials->token = token;
    return credentials;
}

TEST_F(StoredSessionTest, RoundTripKeepsIdAndEmailApartFromPasswordAndToken) {
    if (!sessionBusNamed()) GTEST_SKIP() << "no session bus for the Secret Service";
    StoredSession::write(
        *signedIn(42, "ana@example.com", "contraseña secreta", "tOkEn-0123456789_abcdef"));

    CredentialsRef session = StoredSession::read();
    ASSERT_TRUE(session);
    EXPECT_EQ(session->idUsuario, 42);
    EXPECT_EQ(session->email, "ana@example.com");
    EXPECT_EQ(session->password, "contraseña secreta");
    EXPECT_EQ(session->token, "tOkEn-0123456789_abcdef");

    // The key-value file holds neither password nor token, as text or inside an encoded value.
    const std::string file = fileText(home.storeFile());
    EXPECT_EQ(file.find("contraseña"), std::string::npos);
    EXPECT_EQ(file.find("tOkEn"), std::string::npos);
    // The search above sees only the raw file, where an encoded value would hide a password.
    // Comparing the decoded archive as a whole proves it has these two members and no others; the
    // id is kept as a string.
    const auto archive = nlohmann::json::parse(*KeyValueStore::standard().value("credentials"));
    EXPECT_EQ(archive, nlohmann::json({{"email", "ana@example.com"}, {"idUsuario", "42"}}));
    const CredentialStore store = CredentialStore::standard();
    EXPECT_EQ(store.read(CredentialStore::Item::password), "contraseña secreta");
    EXPECT_EQ(store.read(CredentialStore::Item::sessionToken), "tOkEn-0123456789_abcdef");
}

TEST_F(StoredSessionTest, ASignInWithoutATokenRemovesTheEarlierOne) {
    if (!sessionBusNamed()) GTEST_SKIP() << "no session bus for the Secret Service";
    StoredSession::write(*signedIn(1, "first@example.com", "one", "first-token"));
    EXPECT_EQ(StoredSession::token(), "first-token");
    // Without the removal, the second user's session would carry the first user's token.
    StoredSession::write(*signedIn(2, "second@example.com", "two", ""));
    EXPECT_EQ(StoredSession::token(), "");
    EXPECT_EQ(CredentialStore::standard().read(CredentialStore::Item::sessionToken), std::nullopt);
    EXPECT_EQ(StoredSession::read()->token, "");
}

TEST_F(StoredSessionTest, ForgettingTheTokenKeepsTheRestOfTheSession) {
    if (!sessionBusNamed()) GTEST_SKIP() << "no session bus for the Secret Service";
    StoredSession::write(*signedIn(42, "ana@example.com", "clave", "live-token"));
    // Only the token goes: the id and the password must still be readable afterwards.
    StoredSession::forgetToken();
    EXPECT_EQ(StoredSession::token(), "");
    EXPECT_EQ(CredentialStore::standard().read(CredentialStore::Item::sessionToken), std::nullopt);
    CredentialsRef session = StoredSession::read();
    ASSERT_TRUE(session);
    EXPECT_EQ(session->idUsuario, 42);
    EXPECT_EQ(session->password, "clave");
}

TEST_F(StoredSessionTest, TheTokenBelongsToItsConfigurationFolder) {
    if (!sessionBusNamed()) GTEST_SKIP() << "no session bus for the Secret Service";
    StoredSession::write(*signedIn(42, "ana@example.com", "clave", "token-of-the-first"));
    {
        // Makes another folder current until the end of this block; after that the first folder
        // and its token must be found again, untouched by the write in between.
        ScratchConfigHome other;
        EXPECT_EQ(StoredSession::token(), "");
        StoredSession::write(*signedIn(43, "eva@example.com", "clave", "token-of-the-other"));
        EXPECT_EQ(StoredSession::token(), "token-of-the-other");
    }
    EXPECT_EQ(StoredSession::token(), "token-of-the-first");
}

// Runs in a child process without a session bus: GLib keeps its bus connection for the life of
// a process.
TEST(StoredSessionDeathTest, WithoutASecretServiceTheTokenServesThisRunOnly) {
    // This style starts the test program again for the child, so the child does not inherit a bus
    // connection opened by earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool kept = [] {
                // Lives inside the lambda because std::exit does not destroy local objects: the
                // scratch folder has to be gone before the exit below.
                ScratchConfigHome home;
                ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
                ::setenv("XDG_RUNTIME_DIR", home.folder().c_str(), 1);
                // Must come after both environment changes, or the write could still reach the
                // real session bus.
                StoredSession::write(*signedIn(42, "ana@example.com", "clave", "memory-token"));
                return StoredSession::token() == "memory-token" &&
                       fileText(home.storeFile()).find("memory") == std::string::npos;
            }();
            std::exit(kept ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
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

TEST_F(StoredSessionTest, AnOlderArchiveWithThePasswordIsReadAndWrittenAgainAtOnceWithoutIt) {
    // Either way of reading must rewrite the archive, though only read hands the password back.
    // Each round plants the old archive again, because the round before has already replaced it.
    for (const auto read : {&StoredSession::read, &StoredSession::readUser}) {
        KeyValueStore::standard().setValue(
            "credentials",
            R"({"email": "ana@example.com", "password": "antigua", "idUsuario": "42"})");
        CredentialsRef session = read();
        ASSERT_TRUE(session);
        EXPECT_EQ(session->idUsuario, 42);
        EXPECT_EQ(session->email, "ana@example.com");
        EXPECT_EQ(session->password, read == &StoredSession::read ? "antigua" : "");

        const auto archive = nlohmann::json::parse(*KeyValueStore::standard().value("credentials"));
        EXPECT_EQ(archive, nlohmann::json({{"email", "ana@example.com"}, {"idUsuario", "42"}}));
        EXPECT_EQ(fileText(home.storeFile()).find("antigua"), std::string::npos);
        if (sessionBusNamed()) {
            EXPECT_EQ(StoredSession::read()->password, "antigua");
            // Left in place, the first round's item would let the second round's password check
            // pass even if readUser had moved nothing.
            CredentialStore::standard().remove(CredentialStore::Item::password);
        }
    }
}

TEST_F(StoredSessionTest, TheCredentialStoreWinsOverAnOlderArchivesPassword) {
    if (!sessionBusNamed()) GTEST_SKIP() << "no session bus for the Secret Service";
    ASSERT_TRUE(CredentialStore::standard().store(CredentialStore::Item::password, "nueva"));
    KeyValueStore::standard().setValue(
        "credentials", R"({"email": "ana@example.com", "password": "antigua", "idUsuario": "42"})");
    // This read also strips the old password from the archive. Reading again below shows that
    // "antigua" did not overwrite the stored item on the way.
    EXPECT_EQ(StoredSession::read()->password, "nueva");
    EXPECT_FALSE(nlohmann::json::parse(*KeyValueStore::standard().value("credentials"))
                     .contains("password"));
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
    // Both members are needed: the email as a non-empty string and the id as text that is a
    // number. The last value gives its length because a plain literal would end at the zero byte.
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
        // isStored tells only that a value is present, not that it can be decoded, so it stays
        // true where both reads give null.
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
    // An ofstream does not create folders. Without this the write would fail silently and the test
    // would pass on a missing file.
    std::filesystem::create_directories(home.storeFile().parent_path());
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the read.
    std::ofstream(home.storeFile()) << "[defaults]\ncredentials=%%% not base64 at all %%%\n";
    EXPECT_EQ(StoredSession::read(), nullptr);
}

}  // namespace
