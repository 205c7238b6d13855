// SPDX-License-Identifier: Apache-2.0
#include "tests/server/support/TwoServerFixture.h"

// Adds a second server on the database the base fixture has set up, and on the way down stops it
// first, expecting exit status 0 and no sanitizer report in its log.
void TwoServerTest::SetUp() {
    ServerTest::SetUp();
    // A skipped or failed base set-up may leave no database to point the second server at.
    if (IsSkipped() || HasFatalFailure()) return;
    std::string failure;
    second = ServerProcess::start({"--database", database->location()}, {}, failure);
    ASSERT_TRUE(second) << failure;
}

void TwoServerTest::TearDown() {
    if (second) {
        EXPECT_EQ(second->stop(), 0);
        const std::string log = second->standardError();
        EXPECT_EQ(log.find("runtime error:"), std::string::npos) << log;
        EXPECT_EQ(log.find("Sanitizer"), std::string::npos) << log;
        second.reset();
    }
    ServerTest::TearDown();
}
