// SPDX-License-Identifier: Apache-2.0
#include "model/SignInAnswer.h"

#include "model/IdAnswer.h"
#include "model/UnusedValue.h"

namespace {

// The members "idUsuario" and "token" of an object, in one pass, every other member read to its
// end. False when `value` is not an object or is not JSON throughout; a member of another type
// is left empty.
bool readMembers(simdjson::ondemand::value value, std::optional<std::int64_t>& id,
                 std::optional<std::string>& token, bool& tokenSeen) {
    simdjson::ondemand::object object;
    if (value.get_object().get(object)) return false;
    for (auto field : object) {
        std::string_view key;
        if (field.unescaped_key().get(key)) return false;
        simdjson::ondemand::value member;
        if (field.value().get(member)) return false;
        if (key == "idUsuario") {
            if (!readIdValue(member, id)) return false;
        } else if (key == "token") {
            tokenSeen = true;
            token.reset();
            std::string_view text;
            if (!member.get_string().get(text)) {
                token = std::string(text);
            } else if (!jsonread::readUnused(member)) {
                return false;
            }
        } else if (!jsonread::readUnused(member)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<SignInAnswer> readSignInAnswer(simdjson::ondemand::value value) {
    std::optional<std::int64_t> id;
    std::optional<std::string> token;
    bool tokenSeen = false;
    if (!readMembers(value, id, token, tokenSeen) || !id) return std::nullopt;
    if (tokenSeen && !token) return std::nullopt;
    return SignInAnswer{*id, token.value_or(std::string())};
}

std::string sessionTokenIn(std::string_view body) {
    // A full parse: the whole body must be JSON, whatever reads it quietly.
    simdjson::dom::parser parser;
    simdjson::dom::object object;
    if (parser.parse(body.data(), body.size()).get_object().get(object)) return {};
    std::string token;
    for (const auto member : object) {
        if (member.key != "token") continue;
        std::string_view text;
        token = member.value.get_string().get(text) ? std::string() : std::string(text);
    }
    return token;
}
