// SPDX-License-Identifier: Apache-2.0
#pragma once
// Running a reader on a JSON text, and tables of texts that break a valid form one member at
// a time.

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <simdjson.h>
#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

// Reads the text with the reader as the request frame does (a padded copy, On Demand). The
// text goes in as the only element of an array so that bare values reach the reader too.
template <class Reader>
auto readJson(std::string_view json, Reader reader) {
    using Result = decltype(reader(std::declval<simdjson::ondemand::value>()));
    std::string text;
    text.reserve(json.size() + 2);
    text.append("[").append(json).append("]");
    const simdjson::padded_string padded(text);
    simdjson::ondemand::parser parser;
    simdjson::ondemand::document document;
    simdjson::ondemand::array array;
    if (parser.iterate(padded).get(document) || document.get_array().get(array)) return Result{};
    for (auto element : array) {
        simdjson::ondemand::value value;
        // NOLINTNEXTLINE(performance-move-const-arg): get() takes only an rvalue.
        if (std::move(element).get(value)) return Result{};
        return reader(value);
    }
    return Result{};
}

// The members a client embedded in a payment may leave out.
inline const std::set<std::string> embeddedOptional = {
    "direccion", "ciudad", "pais", "codigoPostal", "email", "idAbonado", "idCentroDeportivo"};

struct ReaderCase {
    std::string name;
    std::string json;
    bool readable;
};

// Puts a (possibly broken) object into the text the reader gets, e.g. as an element of a list.
using Wrap = std::function<std::string(const Json&)>;

inline std::string asIs(const Json& object) { return object.dump(); }

// A value of another JSON type than the one given.
inline Json otherType(const Json& value) {
    if (value.is_string()) return 7;
    if (value.is_number()) return "7";
    if (value.is_boolean()) return 1;
    if (value.is_array()) return Json::object();
    return Json::array();
}

inline Json reversed(const Json& object) {
    Json out = Json::object();
    std::vector<std::string> keys;
    for (const auto& member : object.items()) keys.push_back(member.key());
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) out[*it] = object.at(*it);
    return out;
}

// The valid object (readable), in reversed member order (readable), with unknown members
// (readable), and for every member: missing (readable only when optional or ignored), null
// (readable only when ignored or nullable) and of another JSON type (readable only when ignored).
inline std::vector<ReaderCase> memberCases(const Json& valid, const Wrap& wrap = asIs,
                                           const std::set<std::string>& optional = {},
                                           const std::set<std::string>& ignored = {},
                                           const std::set<std::string>& nullable = {}) {
    std::vector<ReaderCase> cases;
    cases.push_back({"valid", wrap(valid), true});
    cases.push_back({"members in reverse order", wrap(reversed(valid)), true});
    Json extra = valid;
    extra["desconocido"] = Json{{"a", nullptr}, {"b", Json::array({1, "x"})}};
    extra["otro"] = nullptr;
    cases.push_back({"unknown members", wrap(extra), true});
    for (const auto& [key, value] : valid.items()) {
        Json missing = valid;
        missing.erase(key);
        const bool isIgnored = ignored.count(key) > 0;
        cases.push_back({"without " + key, wrap(missing), isIgnored || optional.count(key) > 0});
        Json null = valid;
        null[key] = nullptr;
        cases.push_back({key + " null", wrap(null), isIgnored || nullable.count(key) > 0});
        Json wrong = valid;
        wrong[key] = otherType(value);
        cases.push_back({key + " of another type", wrap(wrong), isIgnored});
    }
    return cases;
}

// Values that are not objects, in place of the object.
inline std::vector<ReaderCase> notObjectCases(const Wrap& wrap = asIs) {
    std::vector<ReaderCase> cases;
    for (const Json& value : {Json(42), Json("x"), Json(nullptr), Json(true), Json::array()}) {
        cases.push_back({"object replaced by " + value.dump(), wrap(value), false});
    }
    return cases;
}

// The object text with one of its members written twice.
inline std::string withDuplicate(const Json& object, const std::string& key) {
    std::string text = object.dump();
    text.insert(1, Json(key).dump() + ":" + object.at(key).dump() + ",");
    return text;
}

// A list holding a valid element and then the one given.
inline std::string afterValid(const Json& valid, const Json& element) {
    return Json::array({valid, element}).dump();
}

template <class Reader>
void expectCases(const std::vector<ReaderCase>& cases, Reader reader) {
    for (const ReaderCase& c : cases) {
        EXPECT_EQ(readJson(c.json, reader).has_value(), c.readable) << c.name << ": " << c.json;
    }
}
