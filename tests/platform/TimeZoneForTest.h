// SPDX-License-Identifier: Apache-2.0
#pragma once
// Sets the device's time zone (TZ, seen by the C library and by ICU) for the life of the
// object, and puts the previous one back afterwards.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/DateText.h"

class TimeZoneForTest {
public:
    explicit TimeZoneForTest(const char* zone) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        use(zone);
    }
    ~TimeZoneForTest() {
        if (previous_) {
            use(previous_->c_str());
        } else {
            unsetenv("TZ");
            tzset();
            resetDateTextTimeZone();
        }
    }
    TimeZoneForTest(const TimeZoneForTest&) = delete;
    TimeZoneForTest& operator=(const TimeZoneForTest&) = delete;

    static void use(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
        resetDateTextTimeZone();
    }

private:
    std::optional<std::string> previous_;
};
