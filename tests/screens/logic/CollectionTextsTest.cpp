// SPDX-License-Identifier: Apache-2.0
// The direct-debit screens' texts, the preview's rules and the mandate form's contents.

#include <gtest/gtest.h>

#include "screens/logic/CollectionTexts.h"
#include "screens/logic/MandateForm.h"
#include "screens/logic/RemittancePreview.h"

namespace {

using namespace std::chrono;

// Checks plain functions that turn direct-debit data into texts, a remittance preview and a
// mandate form, with no screen or backend involved. Each test builds its own small values, calls
// the function and compares the result, so the tests share no state and can run in any order.
// Money held in remittances and previews is in whole cents, while the fees in receipts are in
// euros. The texts are compared letter by letter, so a change of wording, accent or separator must
// be made here too.
TEST(CollectionTexts, DaysNamesAndMessages) {
    EXPECT_EQ(shortDayText(year_month_day(year(2027), February, day(1))), "1/2/2027");
    // The arguments are month then year, but the name puts the year first and pads the month to
    // two digits, so 1 and 2027 give 2027-01 and the names sort by date.
    EXPECT_EQ(remittanceFileName(1, 2027), "remesa-2027-01.xml");
    EXPECT_EQ(remittanceFileName(12, 2026), "remesa-2026-12.xml");
    Remittance made;
    made.numeroAdeudos = 23;
    // The total is in cents: 103500 is shown as 1.035,00 €.
    made.total = 103500;
    EXPECT_EQ(remittanceSavedMessage(made, "/home/ana/Documentos/remesa-2027-01.xml"),
              "Remesa de 23 recibos, 1.035,00 €, guardada en "
              "/home/ana/Documentos/remesa-2027-01.xml");
    // A single debit takes the singular "recibo".
    made.numeroAdeudos = 1;
    made.total = 4550;
    EXPECT_EQ(remittanceSavedMessage(made, "r.xml"),
              "Remesa de 1 recibo, 45,50 €, guardada en r.xml");
    // Friday 26 March 2027: Good Friday and Easter Monday are not business days.
    EXPECT_EQ(defaultCollectionDay(year_month_day(year(2027), March, day(24))),
              year_month_day(year(2027), March, day(30)));
}

TEST(CollectionTexts, DebitStates) {
    Debit debit;
    debit.estado = "enviado";
    EXPECT_EQ(debitStateText(debit), "Enviado");
    debit.estado = "devuelto";
    debit.motivo = "AM04";
    EXPECT_EQ(debitStateText(debit), "Devuelto: Saldo insuficiente");
    // A reason code without a known text is shown as it is, so the code still reaches the reader.
    debit.motivo = "ZZ99";
    EXPECT_EQ(debitStateText(debit), "Devuelto: ZZ99");
}

TEST(CollectionTexts, PaymentRowsSayHowTheyArePaid) {
    const auto client =
        std::make_shared<Client>("Ana", "Uno", "", "", "", "", "", "", "600111222", Date{});
    Payment payment(0, client, 1, 2027);
    // A payment whose method was not set gets the same empty note as a manual one.
    EXPECT_EQ(paymentRowNote(payment), "");
    payment.metodo = "manual";
    EXPECT_EQ(paymentRowNote(payment), "");
    payment.metodo = "domiciliacion";
    EXPECT_EQ(paymentRowNote(payment), " · domiciliación");
    Payment pending(0, client, 1, 2027);
    // The note for a pending payment comes from the day of its remittance, with no method set.
    pending.enRemesa = year_month_day(year(2027), February, day(1));
    EXPECT_EQ(paymentRowNote(pending), " · en remesa 1/2/2027");
}

TEST(RemittancePreviewRules, IncludesActiveMandatesWithAFeeNotYetDebited) {
    // The id is set after construction because the preview looks up earlier debits by it.
    auto client = [](std::int64_t id, const char* surname) {
        auto made =
            std::make_shared<Client>("Ana", surname, "", "", "", "", "", "", "600111222", Date{});
        made->idAbonado = id;
        return made;
    };
    auto mandate = [](const char* state) {
        Mandate m;
        m.estado = state;
        return m;
    };
    const auto fee = std::make_shared<Receipt>(1, 45.5, "Mensual");
    // Clients 1 and 7 meet the rules; 2 to 6 each break one, so each reason can be told apart.
    const std::vector<PendingClient> pending = {
        {client(1, "Uno"), mandate("activo"), fee},
        {client(2, "Dos"), std::nullopt, fee},
        {client(3, "Tres"), mandate("anulado"), fee},
        {client(4, "Cuatro"), mandate("caducado"), fee},
        {client(5, "Cinco"), mandate("activo"), fee},
        {client(6, "Seis"), mandate("activo"), nullptr},
        {client(7, "Siete"), mandate("activo"), std::make_shared<Receipt>(7, 0.1, "Mensual")},
    };
    // The map says client 5 already has a debit of 4550 cents, which excludes it despite its
    // active mandate and fee.
    const RemittancePreview preview = remittancePreview(pending, {{5, MonthDebit{4550, {}}}});
    ASSERT_EQ(preview.included.size(), 2u);
    EXPECT_EQ(preview.included[0].name, "Uno, Ana");
    // Client 7's fee of 0.1 euros becomes exactly 10 cents.
    EXPECT_EQ(preview.included[1].cents, 10);
    // 4550 for client 1 plus 10 for client 7; the earlier debit of client 5 is not added.
    EXPECT_EQ(preview.total, 4560);
    // The reasons are expected in the order the clients were given, 2 to 6.
    std::vector<std::string> reasons;
    for (const auto& excluded : preview.excluded) reasons.push_back(excluded.reason);
    EXPECT_EQ(reasons,
              (std::vector<std::string>{"sin mandato", "mandato anulado", "mandato caducado",
                                        "ya en una remesa", "sin cuota"}));
}

TEST(MandateFormContents, CarriesBothPartiesTheReferenceAndTheWording) {
    CreditorData creditor;
    creditor.titular = "Centro Deportivo Sur SL";
    creditor.identificadorAcreedor = "ES77000B85626240";
    const CenterRef centre = Center::empty();
    // The client is left blank, so the debtor's name found below can come only from the mandate's
    // holder.
    Client client;
    Mandate mandate;
    mandate.titular = "Ana Pérez García";
    mandate.iban = "ES9121000418450200051332";
    mandate.referencia = "CDS-41-1";
    const MandateForm form = mandateForm(creditor, *centre, client, mandate);
    // Takes the first line with the label in any section. A missing label gives "(none)", which
    // differs from a line that is there but empty.
    auto valueOf = [&](const std::string& label) {
        for (const auto& section : form.sections) {
            for (const auto& line : section.lines) {
                if (line.label == label) return line.value;
            }
        }
        return std::string("(none)");
    };
    EXPECT_EQ(valueOf("Referencia de la orden de domiciliación"), "CDS-41-1");
    EXPECT_EQ(valueOf("Identificador del acreedor"), "ES77000B85626240");
    EXPECT_EQ(valueOf("Nombre del deudor"), "Ana Pérez García");
    // The mandate holds the IBAN without spaces; the form groups it in fours.
    EXPECT_EQ(valueOf("Número de cuenta (IBAN)"), "ES91 2100 0418 4502 0005 1332");
    EXPECT_EQ(valueOf("Tipo de pago"), "Pago recurrente");
    EXPECT_TRUE(form.wording.starts_with("Mediante la firma de esta orden de domiciliación"));
    EXPECT_TRUE(form.wording.ends_with("sobre sus derechos en su entidad financiera."));
    EXPECT_EQ(form.handwritten, (std::vector<std::string>{"Lugar", "Fecha", "Firma del deudor"}));
}

}  // namespace
