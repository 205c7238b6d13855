// SPDX-License-Identifier: Apache-2.0
#include "model/IdAnswer.h"

#include "model/UnusedValue.h"

#include <cmath>

// Reads ids out of small JSON answers. A value is first classified as an id, as other valid JSON
// or as broken JSON; the object reader then walks the members and keeps the id under the wanted
// name.
bool readIdValue(simdjson::ondemand::value value, std::optional<std::int64_t>& id) {
    id.reset();
    simdjson::ondemand::json_type type;
    if (value.type().get(type)) return false;
    // A string, null or container is still read through, so broken JSON gives false while a sound
    // value gives true with no id.
    if (type != simdjson::ondemand::json_type::number) return jsonread::readUnused(value);
    simdjson::ondemand::number number;
    if (value.get_number().get(number)) return false;
    if (number.is_int64()) {
        id = number.get_int64();
    } else if (number.is_double()) {
        const double real = number.get_double();
        // The lower bound is -2^63, which a double holds exactly. The upper bound, 2^63, is
        // excluded because casting it would overflow. So 42.0 gives 42 and 42.5 gives nothing.
        if (std::trunc(real) == real && real >= -9223372036854775808.0 &&
            real < 9223372036854775808.0)
            id = static_cast<std::int64_t>(real);
    }
    return true;  // an unsigned integer beyond the signed range is JSON, but no id
}

std::optional<std::int64_t> readIdAnswer(simdjson::ondemand::value value, std::string_view member) {
    simdjson::ondemand::object object;
    if (value.get_object().get(object)) return std::nullopt;
    std::optional<std::int64_t> id;
    bool found = false;
    // The walk goes on after a match, so broken JSON in a later member still fails the answer.
    for (auto field : object) {
        std::string_view key;
        if (field.unescaped_key().get(key)) return std::nullopt;
        simdjson::ondemand::value memberValue;
        if (field.value().get(memberValue)) return std::nullopt;
        if (key != member) {
            if (!jsonread::readUnused(memberValue)) return std::nullopt;
            continue;
        }
        // Each match clears the id first: with 42 followed by a repeated member holding "x", the
        // result is nothing, not 42.
        if (!readIdValue(memberValue, id)) return std::nullopt;
        found = true;
    }
    if (!found) return std::nullopt;
    return id;
}

std::optional<std::int64_t> readIdUsuarioAnswer(simdjson::ondemand::value value) {
    return readIdAnswer(value, "idUsuario");
}

std::optional<std::int64_t> readIdCentroAnswer(simdjson::ondemand::value value) {
    return readIdAnswer(value, "idCentro");
}

std::optional<std::int64_t> readIdAbonadoAnswer(simdjson::ondemand::value value) {
    return readIdAnswer(value, "idAbonado");
}
