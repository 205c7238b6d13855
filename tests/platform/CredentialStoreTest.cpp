// SPDX-License-Identifier: Apache-2.0
#include "platform/CredentialStore.h"
#include "tests/support/ScratchConfigHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

namespace {

using Item = CredentialStore::Item;

// A profile name of its own, so parallel test runs never share an item.
std::string freshProfile() {
    // Two draws are joined as decimal digits; a clash is left to chance, as nothing here looks up
    // whether the name is taken.
    std::random_device random;
    return "/centro-test/profile-" + std::to_string(random()) + std::to_string(random());
}

// For tests that need a running Secret Service. Stored items live outside this process and would
// outlast it, so each test works on two fresh profiles and clears both afterwards.
class CredentialStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!sessionBusNamed())
            GTEST_SKIP() << "no session bus: run through scripts/test for a Secret Service";
    }
    // GoogleTest calls this after a skip or a failed assertion as well, and a test may have
    // removed its items already, so the results of remove are ignored.
    void TearDown() override {
        for (const std::string& name : {profile, other}) {
            CredentialStore(name).remove(Item::password);
            CredentialStore(name).remove(Item::sessionToken);
        }
    }
    std::string profile = freshProfile();
    std::string other = freshProfile();
};

TEST_F(CredentialStoreTest, PasswordRoundTripThroughTheSecretService) {
    const CredentialStore store(profile);
    EXPECT_EQ(store.read(Item::password), std::nullopt);
    ASSERT_TRUE(store.store(Item::password, "contraseña \"con\" símbolos"));
    // A second object reads the value, so it cannot come from state held in the first one. The
    // quotes and accented letters must come back unchanged.
    EXPECT_EQ(CredentialStore(profile).read(Item::password), "contraseña \"con\" símbolos");

    ASSERT_TRUE(store.store(Item::password, "second"));
    EXPECT_EQ(store.read(Item::password), "second");

    EXPECT_TRUE(store.remove(Item::password));
    EXPECT_EQ(store.read(Item::password), std::nullopt);
}

TEST_F(CredentialStoreTest, ProfilesKeepApart) {
    ASSERT_TRUE(CredentialStore(profile).store(Item::password, "one"));
    // Both are stored before either is read: if the profile were ignored, both reads would give
    // the same text.
    ASSERT_TRUE(CredentialStore(other).store(Item::password, "two"));
    EXPECT_EQ(CredentialStore(profile).read(Item::password), "one");
    EXPECT_EQ(CredentialStore(other).read(Item::password), "two");
}

TEST_F(CredentialStoreTest, ThePasswordAndTheTokenAreItemsOfTheirOwn) {
    const CredentialStore store(profile);
    ASSERT_TRUE(store.store(Item::password, "contraseña"));
    EXPECT_EQ(store.read(Item::sessionToken), std::nullopt);
    ASSERT_TRUE(store.store(Item::sessionToken, "q3Jx-token_w"));
    EXPECT_EQ(store.read(Item::password), "contraseña");
    EXPECT_EQ(store.read(Item::sessionToken), "q3Jx-token_w");

    EXPECT_TRUE(store.remove(Item::sessionToken));
    EXPECT_EQ(store.read(Item::sessionToken), std::nullopt);
    EXPECT_EQ(store.read(Item::password), "contraseña");
}

TEST_F(CredentialStoreTest, AnEmptyPasswordIsKeptAsEmpty) {
    ASSERT_TRUE(CredentialStore(profile).store(Item::password, ""));
    // An empty optional does not equal "", so this tells a stored empty password from a missing
    // one.
    EXPECT_EQ(CredentialStore(profile).read(Item::password), "");
}

// Runs in a child process: GLib keeps its bus connection for the life of a process.
TEST(CredentialStoreDeathTest, WithoutASessionBusStoringFailsQuietlyAndReadingGivesNothing) {
    // This style starts the test program anew for the child. A plain fork would inherit a bus
    // connection opened by an earlier test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::filesystem::path noBus = std::filesystem::temp_directory_path();
    // Unsetting the address is not enough, as the bus can also be found through XDG_RUNTIME_DIR or
    // launched by way of DISPLAY. Exit code 0 needs both a failed store and an empty read.
    EXPECT_EXIT(
        {
            ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
            ::unsetenv("DISPLAY");
            ::setenv("XDG_RUNTIME_DIR", noBus.c_str(), 1);
            const CredentialStore store("/centro-test/no-bus");
            const bool stored = store.store(Item::password, "secret");
            const bool read = store.read(Item::password).has_value();
            std::exit(!stored && !read ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(CredentialStoreDeathTest, ABusAddressWithNothingBehindItFailsQuietly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::filesystem::path socket =
        std::filesystem::temp_directory_path() / "centro-no-such-bus";
    // Here an address is given, so the failure comes when connecting, not when looking for a bus.
    // The variable changes only in the child.
    EXPECT_EXIT(
        {
            ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + socket.string()).c_str(), 1);
            const CredentialStore store("/centro-test/dead-bus");
            const bool stored = store.store(Item::password, "secret");
            const bool read = store.read(Item::password).has_value();
            std::exit(!stored && !read ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
