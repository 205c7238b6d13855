#include "platform/CredentialStore.h"
#include "tests/support/ScratchConfigHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

namespace {

// A profile name of its own, so parallel test runs never share an item.
std::string freshProfile() {
    std::random_device random;
    return "/centro-test/profile-" + std::to_string(random()) + std::to_string(random());
}

class CredentialStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!sessionBusNamed())
            GTEST_SKIP() << "no session bus: run through scripts/test for a Secret Service";
    }
    void TearDown() override {
        CredentialStore(profile).removePassword();
        CredentialStore(other).removePassword();
    }
    std::string profile = freshProfile();
    std::string other = freshProfile();
};

TEST_F(CredentialStoreTest, PasswordRoundTripThroughTheSecretService) {
    const CredentialStore store(profile);
    EXPECT_EQ(store.readPassword(), std::nullopt);
    ASSERT_TRUE(store.storePassword("contraseña \"con\" símbolos"));
    EXPECT_EQ(CredentialStore(profile).readPassword(), "contraseña \"con\" símbolos");

    ASSERT_TRUE(store.storePassword("second"));
    EXPECT_EQ(store.readPassword(), "second");

    EXPECT_TRUE(store.removePassword());
    EXPECT_EQ(store.readPassword(), std::nullopt);
}

TEST_F(CredentialStoreTest, ProfilesKeepApart) {
    ASSERT_TRUE(CredentialStore(profile).storePassword("one"));
    ASSERT_TRUE(CredentialStore(other).storePassword("two"));
    EXPECT_EQ(CredentialStore(profile).readPassword(), "one");
    EXPECT_EQ(CredentialStore(other).readPassword(), "two");
}

TEST_F(CredentialStoreTest, AnEmptyPasswordIsKeptAsEmpty) {
    ASSERT_TRUE(CredentialStore(profile).storePassword(""));
    EXPECT_EQ(CredentialStore(profile).readPassword(), "");
}

// Runs in a child process: GLib keeps its bus connection for the life of a process.
TEST(CredentialStoreDeathTest, WithoutASessionBusStoringFailsQuietlyAndReadingGivesNothing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::filesystem::path noBus = std::filesystem::temp_directory_path();
    EXPECT_EXIT(
        {
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
            ::unsetenv("DISPLAY");
            ::setenv("XDG_RUNTIME_DIR", noBus.c_str(), 1);
            const CredentialStore store("/centro-test/no-bus");
            const bool stored = store.storePassword("secret");
            const bool read = store.readPassword().has_value();
            std::exit(!stored && !read ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(CredentialStoreDeathTest, ABusAddressWithNothingBehindItFailsQuietly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::filesystem::path socket =
        std::filesystem::temp_directory_path() / "centro-no-such-bus";
    EXPECT_EXIT(
        {
            ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + socket.string()).c_str(), 1);
            const CredentialStore store("/centro-test/dead-bus");
            const bool stored = store.storePassword("secret");
            const bool read = store.readPassword().has_value();
            std::exit(!stored && !read ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
