// SPDX-License-Identifier: Apache-2.0
#pragma once
// The contents of the SEPA Core mandate form ("Orden de domiciliación de adeudo directo SEPA")
// a client signs: the reference, the creditor's and the debtor's data, the account, the type of
// payment, the authorisation wording of the scheme and the lines to fill in by hand.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/Center.h"
#include "model/Client.h"
#include "model/CreditorData.h"
#include "model/Mandate.h"

struct MandateForm {
    std::string title;
    // Label and value, in the form's order; a label with an empty value is a heading.
    std::vector<std::pair<std::string, std::string>> fields;
    std::string wording;
    std::vector<std::string> handwritten;  // "Lugar", "Fecha", "Firma del deudor"
};

// The scheme's authorisation text of a Core mandate.
std::string_view coreMandateWording();

MandateForm mandateForm(const CreditorData& creditor, const Center& centre, const Client& client,
                        const Mandate& mandate);
