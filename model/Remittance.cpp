// SPDX-License-Identifier: Apache-2.0
#include "model/Remittance.h"

namespace {

// The form is a template argument, so each instance is a plain function of one value, which
// readRemittances can hand to readList as its element reader.
template <jsonkeys::Forms form>
std::optional<Remittance> readForm(jsonread::Value& value) {
    // Members outside the form keep these defaults: a listed remittance has idCentro 0 and empty
    // excluidos and adeudos.
    Remittance remittance;
    if (!jsonkeys::read<RemittanceKeys<>::table, form>(value, remittance)) return std::nullopt;
    return remittance;
}

}  // namespace

std::string Remittance::orderBody() const {
    return jsonkeys::write<RemittanceKeys<>::table, RemittanceForms::order>(*this);
}

std::optional<Remittance> readCreatedRemittance(simdjson::ondemand::value value) {
    return readForm<RemittanceForms::created>(value);
}

std::optional<std::vector<Remittance>> readRemittances(simdjson::ondemand::value value) {
    return jsonread::readList<Remittance>(value, readForm<RemittanceForms::listed>);
}

std::optional<Remittance> readRemittance(simdjson::ondemand::value value) {
    return readForm<RemittanceForms::whole>(value);
}

// Also the element reader of "excluidos" in RemittanceKeys, so it must be declared before that
// table.
std::optional<Exclusion> readExclusion(simdjson::ondemand::value value) {
    Exclusion exclusion;
    if (!jsonkeys::read<ExclusionKeys<>::table, ExclusionForms::answer>(value, exclusion))
        return std::nullopt;
    return exclusion;
}
