// SPDX-License-Identifier: Apache-2.0
#pragma once
// Strict reading of a request body: one JSON object whose members must be present with the JSON
// type the client writes them in. Each accessor gives the member's value, or a default after
// noting the first fault, which the caller turns into the 400 answer.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/domain/Outcome.h"

class JsonBody {
public:
    // Parses the body; 400 when it is not JSON or not an object.
    static Outcome<JsonBody> parse(std::string_view body);

    // A string without the character U+0000.
    std::string text(const char* key);
    std::int64_t integer(const char* key);
    bool boolean(const char* key);
    // A string holding a decimal 64-bit integer (parseDecimalId).
    std::int64_t decimalText(const char* key);
    // A string holding a decimal number such as "30.0" that the fee rule takes
    // (model/FeeAmountRule.h).
    double amountText(const char* key);
    // A string in one of the date patterns of platform/DateText.h, returned as it was sent.
    std::string dateText(const char* key, std::string_view pattern);
    // An integer member of an object member: {"outer": {"inner": 12}}.
    std::int64_t nestedInteger(const char* outer, const char* inner);

    // The first fault noted, as a 400 refusal.
    std::optional<Refusal> fault() const;

private:
    explicit JsonBody(nlohmann::json object) : object_(std::move(object)) {}

    const nlohmann::json* member(const nlohmann::json& object, const char* key);
    void wrongType(const char* key, const char* expected);
    static std::optional<std::int64_t> integerValue(const nlohmann::json& value);

    void noteFault(std::string message);

    nlohmann::json object_;
    std::string fault_;  // empty while no fault is noted
};
