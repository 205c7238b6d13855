// SPDX-License-Identifier: Apache-2.0
#pragma once
// The contents of the SEPA Core mandate form ("Orden de domiciliación de adeudo directo SEPA")
// a client signs: the reference and the type of payment, the creditor's and the debtor's data,
// the authorisation wording of the scheme and the lines to fill in by hand.

#include <string>
#include <string_view>
#include <vector>

#include "model/Center.h"
#include "model/Client.h"
#include "model/CreditorData.h"
#include "model/Mandate.h"

struct MandateForm {
    struct Line {
        std::string label;
        std::string value;  // empty: not known here, left blank for the signer to write in
    };
    struct Section {
        std::string heading;  // empty: the lines stand without one
        std::vector<Line> lines;
    };

    std::string title;
    std::vector<Section> sections;  // in the form's order
    std::string wording;
    std::vector<std::string> handwritten;  // "Lugar", "Fecha", "Firma del deudor"
};

// The scheme's authorisation text of a Core mandate.
std::string_view coreMandateWording();

// The creditor's address is the centre's; the debtor's the client's. The account holder is the
// mandate's; the debtor's BIC is not kept, so the form leaves it to be written in.
MandateForm mandateForm(const CreditorData& creditor, const Center& centre, const Client& client,
                        const Mandate& mandate);
