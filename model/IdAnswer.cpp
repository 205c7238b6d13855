#include "model/IdAnswer.h"

#include <cmath>

namespace {

// An integral JSON number: an integer within range, or a number such as 42.0 whose value is one.
std::optional<std::int64_t> integralNumber(simdjson::ondemand::value value) {
    simdjson::ondemand::number_type type;
    if (value.get_number_type().get(type)) return std::nullopt;
    if (type == simdjson::ondemand::number_type::signed_integer) {
        std::int64_t integer;
        if (value.get_int64().get(integer)) return std::nullopt;
        return integer;
    }
    if (type == simdjson::ondemand::number_type::floating_point_number) {
        double number;
        if (value.get_double().get(number)) return std::nullopt;
        if (std::trunc(number) != number || number < -9223372036854775808.0 ||
            number >= 9223372036854775808.0)
            return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    return std::nullopt;  // an unsigned integer beyond the signed range
}

}  // namespace

std::optional<std::int64_t> readIdAnswer(simdjson::ondemand::value value, std::string_view member) {
    simdjson::ondemand::object object;
    if (value.get_object().get(object)) return std::nullopt;
    std::optional<std::int64_t> id;
    bool found = false;
    for (auto field : object) {
        std::string_view key;
        if (field.unescaped_key().get(key)) return std::nullopt;
        if (key != member) continue;
        simdjson::ondemand::value memberValue;
        if (field.value().get(memberValue)) return std::nullopt;
        id = integralNumber(memberValue);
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
