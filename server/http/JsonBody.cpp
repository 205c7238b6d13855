// SPDX-License-Identifier: Apache-2.0
#include "server/http/JsonBody.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "model/FeeAmountRule.h"
#include "platform/DateText.h"
#include "server/http/DecimalId.h"

Outcome<JsonBody> JsonBody::parse(std::string_view body) {
    // The last argument turns exceptions off: unreadable text gives a discarded value, tested
    // next.
    nlohmann::json value = nlohmann::json::parse(body, nullptr, false);
    if (value.is_discarded()) {
        return Refusal::invalid("the body is not JSON");
    }
    if (!value.is_object()) {
        return Refusal::invalid("the body must be a JSON object");
    }
    return JsonBody(std::move(value));
}

// The readers below do not stop at a bad member: they note the fault and return an empty or zero
// value. Such a value looks like a real one, so the caller must ask for the fault after reading
// and before using what was read.
std::optional<Refusal> JsonBody::fault() const {
    if (fault_.empty()) {
        return std::nullopt;
    }
    return Refusal::invalid(fault_);
}

// The first fault wins: if "a" is missing and "b" then has the wrong type, the refusal speaks of
// "a".
void JsonBody::noteFault(std::string message) {
    if (fault_.empty()) {
        fault_ = std::move(message);
    }
}

// A null result means the fault is noted already, so callers just return their empty value.
// Otherwise the pointer leads into the given object and is valid only while that object is
// unchanged.
const nlohmann::json* JsonBody::member(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) {
        noteFault(std::string("member \"") + key + "\" is missing");
        return nullptr;
    }
    return &*found;
}

void JsonBody::wrongType(const char* key, const char* expected) {
    noteFault(std::string("member \"") + key + "\" must be " + expected);
}

std::optional<std::int64_t> JsonBody::integerValue(const nlohmann::json& value) {
    // Must come before the is_number_integer test, which holds for unsigned numbers too.
    // 9223372036854775808, one above the largest int64, is refused here instead of turning
    // negative. A number written 2.0 is a float and passes neither test.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(number);
    }
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    return std::nullopt;
}

std::string JsonBody::text(const char* key) {
    const nlohmann::json* value = member(object_, key);
    // PostgreSQL cannot store the character U+0000 in a text; neither engine takes it, so
    // both answer alike.
    if (value && (!value->is_string() ||
                  value->get_ref<const std::string&>().find('\0') != std::string::npos)) {
        wrongType(key, "a string without U+0000");
        return {};
    }
    // An empty string may be a real value or a missing member; only fault() tells them apart.
    return value ? value->get<std::string>() : std::string();
}

std::int64_t JsonBody::integer(const char* key) {
    const nlohmann::json* value = member(object_, key);
    if (!value) {
        return 0;
    }
    const std::optional<std::int64_t> number = integerValue(*value);
    if (!number) {
        wrongType(key, "an integer");
    }
    return number.value_or(0);
}

bool JsonBody::boolean(const char* key) {
    const nlohmann::json* value = member(object_, key);
    if (value && !value->is_boolean()) {
        wrongType(key, "true or false");
        return false;
    }
    return value && value->get<bool>();
}

std::int64_t JsonBody::decimalText(const char* key) {
    const nlohmann::json* value = member(object_, key);
    if (!value) {
        return 0;
    }
    // The digits must come as a JSON string: "12" is handed to parseDecimalId, while the bare
    // number 12 is refused.
    const std::optional<std::int64_t> number =
        value->is_string() ? parseDecimalId(value->get_ref<const std::string&>()) : std::nullopt;
    if (!number) {
        wrongType(key, "a string of decimal digits");
    }
    return number.value_or(0);
}

double JsonBody::amountText(const char* key) {
    const nlohmann::json* value = member(object_, key);
    if (!value) {
        return 0;
    }
    double amount = 0;
    bool valid = false;
    if (value->is_string()) {
        const std::string& text = value->get_ref<const std::string&>();
        // from_chars ignores the locale, so the decimal sign is always a point, and it skips no
        // leading blanks.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), amount);
        // The whole text must be used up: "12.5x" parses as 12.5 but ends at the x, so it is
        // refused.
        valid = !text.empty() && error == std::errc() && end == text.data() + text.size() &&
                isFeeAmountInRange(amount);
    }
    if (!valid) {
        wrongType(key, "a string holding a decimal number from -1000000000 to 1000000000");
        // Returns 0 and not amount, which may hold a number parsed from the start of a bad text or
        // one out of range.
        return 0;
    }
    return amount;
}

std::string JsonBody::dateText(const char* key, std::string_view pattern) {
    const nlohmann::json* value = member(object_, key);
    if (!value) {
        return {};
    }
    // The date is parsed only to check it; the caller gets the text as it was sent.
    if (!value->is_string() || !parseDate(value->get_ref<const std::string&>(), pattern)) {
        // The joined string is a temporary that lives until the call ends, long enough for
        // wrongType to copy it into the message.
        wrongType(key, (std::string("a date \"") + std::string(pattern) + "\"").c_str());
        return {};
    }
    return value->get<std::string>();
}

std::int64_t JsonBody::nestedInteger(const char* outer, const char* inner) {
    const nlohmann::json* object = member(object_, outer);
    if (!object) {
        return 0;
    }
    // Checked before the inner look-up, so that a wrong outer member is reported under its own
    // name. Faults of the inner one carry the inner name alone.
    if (!object->is_object()) {
        wrongType(outer, "an object");
        return 0;
    }
    const nlohmann::json* value = member(*object, inner);
    if (!value) {
        return 0;
    }
    const std::optional<std::int64_t> number = integerValue(*value);
    if (!number) {
        wrongType(inner, "an integer");
    }
    return number.value_or(0);
}
