// SPDX-License-Identifier: Apache-2.0
#include "model/JsonKeys.h"

namespace jsonkeys {

std::string readWholeBody(std::string_view body, const std::function<std::string(Value&)>& read) {
    static const std::string notJson = "the body is not JSON";
    // Bodies are small (the server takes at most 1 MiB): a padded copy costs less than the parse.
    const simdjson::padded_string text(body);
    thread_local simdjson::ondemand::parser parser;
    simdjson::ondemand::document document;
    simdjson::ondemand::json_type type;
    if (parser.iterate(text).get(document) || document.type().get(type)) return notJson;
    if (type != simdjson::ondemand::json_type::object) return "the body must be a JSON object";
    Value value;
    if (document.get_value().get(value)) return notJson;
    std::string fault = read(value);
    if (!fault.empty()) return fault;
    // Nothing but white space may follow the object.
    if (document.current_location().error() != simdjson::OUT_OF_BOUNDS) return notJson;
    return {};
}

}  // namespace jsonkeys
