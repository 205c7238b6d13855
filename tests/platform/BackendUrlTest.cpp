// SPDX-License-Identifier: Apache-2.0
#include "platform/BackendUrl.h"

#include <gtest/gtest.h>

namespace {

TEST(BackendUrl, PlainHttpOnlyToLoopbackHttpsAnywhere) {
    const struct {
        const char* url;
        bool accepted;
    } cases[] = {
        {"http://127.0.0.1:8080", true},
        {"http://127.0.0.1", true},
        {"http://127.1.2.3:9", true},
        {"http://127.255.255.255", true},
        {"http://localhost:8080", true},
        {"http://LOCALHOST", true},
        {"http://[::1]:8080", true},
        {"HTTP://127.0.0.1:8080", true},
        {"https://centro.example.org", true},
        {"https://10.0.0.5:8443", true},
        {"https://[2001:db8::1]", true},
        {"http://centro.example.org", false},
        {"http://10.0.0.5:8080", false},
        {"http://128.0.0.1", false},
        {"http://126.255.255.255", false},
        {"http://0.0.0.0:8080", false},
        {"http://[::2]", false},
        {"http://[::]", false},
        {"http://127.0.0.1.example.org", false},
        {"http://localhost.example.org", false},
        {"http://mylocalhost", false},
        {"ftp://127.0.0.1", false},
        {"file:///etc/passwd", false},
        {"127.0.0.1:8080", false},
        {"", false},
        {"not a url", false},
        {"https://", false},
    };
    // All rows share this check, so the URL is printed to tell which one failed.
    for (const auto& c : cases) EXPECT_EQ(isAcceptedBackendUrl(c.url), c.accepted) << c.url;
}

}  // namespace
