// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the service tests share: a fixture with the loopback backend, the wire samples (answers
// as the backend writes them, records to send), and a count of the "JSON Error " console lines.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>

#include "model/Center.h"
#include "model/Client.h"
#include "model/Equipment.h"
#include "model/Payment.h"
#include "model/Receipt.h"
#include "model/Reservation.h"
#include "model/User.h"
#include "platform/DateText.h"
#include "tests/support/TestBackend.h"
#include "tests/support/WireSamples.h"

using namespace samples;

class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override { backend.useAsBackend(); }
    TestBackend backend;
};

// An answer that must give an operation its failure result, with the number of "JSON Error "
// lines it prints.
struct FailingAnswer {
    int status;
    std::string body;
    int jsonErrors;
};

// Runs `call` and gives the number of console lines that begin with "JSON Error ", failing the
// test if anything else was printed.
inline int jsonErrorLines(const std::function<void()>& call) {
    ::testing::internal::CaptureStdout();
    call();
    std::istringstream printed(::testing::internal::GetCapturedStdout());
    int count = 0;
    for (std::string line; std::getline(printed, line);) {
        if (line.rfind("JSON Error ", 0) == 0) {
            ++count;
        } else {
            ADD_FAILURE() << "unexpected console line: " << line;
        }
    }
    return count;
}

inline Date day(std::string_view text) { return parseDate(text, DatePattern::day).value(); }
inline Date dayAndTime(std::string_view text) {
    return parseDate(text, DatePattern::dayAndTime).value();
}
