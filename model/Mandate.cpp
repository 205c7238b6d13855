// SPDX-License-Identifier: Apache-2.0
#include "model/Mandate.h"

// Writing and reading share one key table; the form picks the keys, so estado, motivo and
// ultimoAdeudo stay out of the body.
std::string Mandate::jsonRepresentation() const {
    return jsonkeys::write<MandateKeys<>::table, MandateForms::body>(*this);
}

std::optional<Mandate> readMandate(simdjson::ondemand::value value) {
    Mandate mandate;
    if (!jsonkeys::read<MandateKeys<>::table, MandateForms::answer>(value, mandate))
        return std::nullopt;
    return mandate;
}
