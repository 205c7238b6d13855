// SPDX-License-Identifier: Apache-2.0
#include "screens/logic/MandateForm.h"

#include "model/sepa/Iban.h"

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
    form.fields = {
        {"Referencia de la orden de domiciliación", mandate.referencia},
        {"Acreedor", ""},
        {"Identificador del acreedor", creditor.identificadorAcreedor},
        {"Nombre del acreedor", creditor.titular},
        {"Dirección", centre.direccion},
        {"Código postal - Población - Provincia",
         centre.codigoPostal + " - " + centre.ciudad + " - " + centre.provincia},
        {"País", centre.pais},
        {"Deudor", ""},
        {"Nombre del deudor", mandate.titular},
        {"Dirección", client.direccion},
        {"Código postal - Población - Provincia",
         client.codigoPostal + " - " + client.ciudad + " - " + client.provincia},
        {"País", client.pais},
        {"Número de cuenta (IBAN)", sepa::ibanInGroups(mandate.iban)},
        {"Tipo de pago", "Pago recurrente"},
    };
    form.wording = coreMandateWording();
    form.handwritten = {"Lugar", "Fecha", "Firma del deudor"};
    return form;
}
