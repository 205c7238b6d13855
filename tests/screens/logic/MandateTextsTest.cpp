// SPDX-License-Identifier: Apache-2.0
// A mandate's state as the client's details show it, the holder a new mandate starts with, the
// name its printed form is offered under, and the form's lines for what is not known.

#include "screens/logic/MandateForm.h"
#include "screens/logic/MandateTexts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// A reason code with a known wording is shown in words after the state, and an unknown one such as
// ZZ99 is shown as it is, so that it is not lost. Without a reason there is no colon either.
TEST(MandateTexts, StateInWordsWithTheReasonThatEndedIt) {
    const struct {
        const char* estado;
        std::optional<std::string> motivo;
        const char* shown;
    } cases[] = {
        {"activo", std::nullopt, "Activo"},
        {"caducado", std::nullopt, "Caducado"},
        {"anulado", std::nullopt, "Anulado"},
        {"anulado", "AC04", "Anulado: Cuenta cancelada"},
        {"anulado", "MD07", "Anulado: Cliente fallecido"},
        {"anulado", "ZZ99", "Anulado: ZZ99"},
    };
    for (const auto& c : cases) {
        Mandate mandate;
        mandate.estado = c.estado;
        mandate.motivo = c.motivo;
        EXPECT_EQ(mandateStateText(mandate), c.shown) << c.estado;
    }
}

TEST(MandateTexts, HolderAndFileName) {
    // The spaces around both names are there to be trimmed: the joined name has a single space in
    // the middle and none at its ends.
    const Client client(" Ana ", "Pérez García ", "", "", "", "", "", "", "", Date{});
    EXPECT_EQ(fullName(client), "Ana Pérez García");
    // With no first name the surname stands alone, without the joining space before it.
    EXPECT_EQ(fullName(Client("", "Pérez", "", "", "", "", "", "", "", Date{})), "Pérez");
    EXPECT_EQ(mandateFileName("MANDATO-41-1"), "mandato-MANDATO-41-1.pdf");
    // Each of / : ? ( ) becomes a hyphen of its own and runs are not merged, so "?(" gives the two
    // hyphens before the b.
    EXPECT_EQ(mandateFileName("CDS/41:2?(b)"), "mandato-CDS-41-2--b-.pdf");
}

TEST(MandateFormContents, WhatIsNotKnownIsLeftBlankToWriteIn) {
    CreditorData creditor;
    creditor.titular = "Centro Deportivo Sur SL";
    Center centre(1, "Sur", "Gimnasio", "Calle Sur 3", "Sevilla", "Sevilla", "España", "41001",
                  true, "", "");
    // The client has a name, yet the debtor's name is expected blank below: only the IBAN is set
    // on the mandate, and the client's name does not fill in for a missing holder.
    const Client client("Ana", "Pérez", "", "Madrid", "", "", "", "", "", Date{});
    Mandate mandate;
    mandate.iban = "ES9121000418450200051332";
    const MandateForm form = mandateForm(creditor, centre, client, mandate);
    // Fatal, because the lines below index sections 1 and 2.
    ASSERT_EQ(form.sections.size(), 3u);
    EXPECT_EQ(form.sections[1].heading, "Acreedor");
    EXPECT_EQ(form.sections[2].heading, "Deudor");
    // Joining the lines into one text makes a missing, extra or reordered line fail as well as a
    // wrong value; a blank one reads "label=;".
    std::string creditorLines;
    for (const auto& line : form.sections[1].lines)
        creditorLines += line.label + "=" + line.value + ";";
    EXPECT_EQ(creditorLines,
              "Identificador del acreedor=;Nombre del acreedor=Centro Deportivo Sur SL;"
              "Dirección=Calle Sur 3;Código postal=41001;Población=Sevilla;Provincia=Sevilla;"
              "País=España;");
    std::string debtorLines;
    for (const auto& line : form.sections[2].lines)
        debtorLines += line.label + "=" + line.value + ";";
    // The IBAN is stored without spaces and printed in groups of four, so its 24 characters make
    // six groups.
    EXPECT_EQ(debtorLines,
              "Nombre del deudor=;Dirección=;Código postal=;Población=Madrid;Provincia=;País=;"
              "Número de cuenta (IBAN)=ES91 2100 0418 4502 0005 1332;"
              "Swift BIC (8 u 11 posiciones, opcional)=;");
}

}  // namespace
