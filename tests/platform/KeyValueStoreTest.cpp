// SPDX-License-Identifier: Apache-2.0
#include "platform/KeyValueStore.h"

#include "tests/support/ScratchConfigHome.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Gives 0 when stat fails, so a caller that compares two results should first know that the file
// exists.
ino_t inodeOf(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST(KeyValueStore, LivesUnderTheConfigFolder) {
    ::setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    // standard() is called anew after each change of the environment, because the path depends on
    // the variables at that moment.
    EXPECT_EQ(KeyValueStore::standard().file(), fs::path("/somewhere/config/centro/defaults"));

    ::setenv("HOME", "/home/ana", 1);
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(KeyValueStore::standard().file(), fs::path("/home/ana/.config/centro/defaults"));
    ::setenv("XDG_CONFIG_HOME", "relative/config", 1);  // not absolute: ignored, as XDG says
    EXPECT_EQ(KeyValueStore::standard().file(), fs::path("/home/ana/.config/centro/defaults"));
}

TEST(KeyValueStore, KeepsAnyBytesPerKey) {
    ScratchConfigHome home;
    const KeyValueStore store = KeyValueStore::standard();
    EXPECT_EQ(store.value("credentials"), std::nullopt);

    // The length is explicit because a plain C string would end at the \0, after 20 bytes; 27
    // takes in the zero, the two bytes after it and " end".
    const std::string bytes("line\nbreak = [group]\0\xff\x01 end", 27);
    ASSERT_TRUE(store.setValue("credentials", bytes));
    // An empty value is still a value: it reads back as "", whereas a key that was not written
    // gives nullopt.
    ASSERT_TRUE(store.setValue("other.key", ""));
    EXPECT_EQ(store.value("credentials"), bytes);
    EXPECT_EQ(store.value("other.key"), "");
    EXPECT_EQ(store.value("missing"), std::nullopt);

    ASSERT_TRUE(store.setValue("credentials", "second"));
    // A second store on the same path has to see the new value, which shows that it reached the
    // file and not just the memory of the first object.
    EXPECT_EQ(KeyValueStore(home.storeFile()).value("credentials"), "second");
    EXPECT_EQ(store.value("other.key"), "");
}

TEST(KeyValueStore, EveryWriteReplacesTheWholeFileForTheUserOnly) {
    ScratchConfigHome home;
    const KeyValueStore store = KeyValueStore::standard();
    ASSERT_TRUE(store.setValue("a", "1"));
    const ino_t first = inodeOf(home.storeFile());
    ASSERT_TRUE(store.setValue("a", "2"));
    // Writing in place would keep the inode. A replacement made while the old file still exists
    // must have another one.
    EXPECT_NE(inodeOf(home.storeFile()), first) << "a new file renamed over the old one";

    std::vector<fs::path> entries(fs::directory_iterator(home.storeFile().parent_path()), {});
    EXPECT_EQ(entries, std::vector<fs::path>{home.storeFile()}) << "no temporary file left";
    // The mask leaves the nine permission bits, so the comparison is with exactly 0600.
    EXPECT_EQ(fs::status(home.storeFile()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST(KeyValueStore, AnUnreadableFileHoldsNothingAndIsReplacedOnWrite) {
    ScratchConfigHome home;
    fs::create_directories(home.storeFile().parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the store reads them. It does not create folders, hence the line above.
    std::ofstream(home.storeFile()) << "\x01\x02 this is no key file [[[";
    const KeyValueStore store = KeyValueStore::standard();
    EXPECT_EQ(store.value("credentials"), std::nullopt);
    ASSERT_TRUE(store.setValue("credentials", "fresh"));
    EXPECT_EQ(store.value("credentials"), "fresh");
}

TEST(KeyValueStore, RefusesKeysThatAreNotPlainNames) {
    ScratchConfigHome home;
    const KeyValueStore store = KeyValueStore::standard();
    // For each of these keys both directions must agree: the write is refused and a later read
    // finds nothing.
    for (const char* key : {"", "a=b", "[group]", "two words", "line\nbreak"}) {
        EXPECT_FALSE(store.setValue(key, "x")) << key;
        EXPECT_EQ(store.value(key), std::nullopt) << key;
    }
}

TEST(KeyValueStore, AFolderThatCannotBeCreatedFailsTheWrite) {
    ScratchConfigHome home;
    // A regular file occupies the folder's path, so creating the folder fails even for root, which
    // permission bits would not stop.
    std::ofstream(home.folder() / "centro") << "a file where the folder should be";
    EXPECT_FALSE(KeyValueStore::standard().setValue("a", "1"));
}

}  // namespace
