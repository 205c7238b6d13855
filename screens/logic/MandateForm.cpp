// SPDX-License-Identifier: Apache-2.0
#include "screens/logic/MandateForm.h"

#include "model/sepa/Iban.h"

namespace {

// Puts the mandate form together as labelled text, with no layout: the sections in order, then the
// wording and the labels to fill in by hand. mandateForm does the work and calls addressLines for
// both parties, so the two addresses carry the same labels in the same order. The form holds its
// own copies of the texts and doesn't depend on the model objects afterwards. No value is checked
// here; an empty one goes through as a blank line.
std::vector<MandateForm::Line> addressLines(std::string_view direccion,
                                            std::string_view codigoPostal, std::string_view ciudad,
                                            std::string_view provincia, std::string_view pais) {
    // Lines with an empty value are kept, since the signer writes on them.
    return {{"Dirección", std::string(direccion)},
            {"Código postal", std::string(codigoPostal)},
            {"Población", std::string(ciudad)},
            {"Provincia", std::string(provincia)},
            {"País", std::string(pais)}};
}

}  // namespace

// The view is of a string literal, so it stays valid for the whole run and may be kept.
std::string_view coreMandateWording() {
    return "Mediante la firma de esta orden de domiciliación, el deudor autoriza (A) al acreedor a "
           "enviar instrucciones a la entidad del deudor para adeudar su cuenta y (B) a la "
           "entidad para efectuar los adeudos en su cuenta siguiendo las instrucciones del "
           "acreedor. Como parte de sus derechos, el deudor está legitimado al reembolso por su "
           "entidad en los términos y condiciones del contrato suscrito con la misma. La "
           "solicitud de reembolso deberá efectuarse dentro de las ocho semanas que siguen a la "
           "fecha de adeudo en cuenta. Puede obtener información adicional sobre sus derechos en "
           "su entidad financiera.";
}

MandateForm mandateForm(const CreditorData& creditor, const Center& centre, const Client& client,
                        const Mandate& mandate) {
    MandateForm form;
    form.title = "Orden de domiciliación de adeudo directo SEPA";

    // The type of payment is fixed as recurrent; it isn't read from the mandate.
    MandateForm::Section order{"",
                               {{"Referencia de la orden de domiciliación", mandate.referencia},
                                {"Tipo de pago", "Pago recurrente"}}};
    MandateForm::Section creditorPart{
        "Acreedor",
        {{"Identificador del acreedor", creditor.identificadorAcreedor},
         {"Nombre del acreedor", creditor.titular}}};
    // addressLines returns a temporary that lives until the loop ends, so its lines can be moved
    // out.
    for (auto& line : addressLines(centre.direccion, centre.codigoPostal, centre.ciudad,
                                   centre.provincia, centre.pais))
        creditorPart.lines.push_back(std::move(line));
    MandateForm::Section debtorPart{"Deudor", {{"Nombre del deudor", mandate.titular}}};
    for (auto& line : addressLines(client.direccion, client.codigoPostal, client.ciudad,
                                   client.provincia, client.pais))
        debtorPart.lines.push_back(std::move(line));
    debtorPart.lines.push_back({"Número de cuenta (IBAN)", sepa::ibanInGroups(mandate.iban)});
    debtorPart.lines.push_back({"Swift BIC (8 u 11 posiciones, opcional)", ""});

    // The sections are moved from here, so lines have to be added to them before this point.
    form.sections = {std::move(order), std::move(creditorPart), std::move(debtorPart)};
    form.wording = coreMandateWording();
    form.handwritten = {"Lugar", "Fecha", "Firma del deudor"};
    return form;
}
