// SPDX-License-Identifier: Apache-2.0
#include "server/http/RequestBodies.h"

#include "platform/DateText.h"
#include "server/http/JsonBody.h"

namespace {

// Parses the body and hands it to fill, which reads the members into a form; the first fault
// found on the way is the answer.
template <class Form, class Fill>
Outcome<Form> readBody(std::string_view body, Fill&& fill) {
    Outcome<JsonBody> json = JsonBody::parse(body);
    if (!json.ok()) {
        return json.error();
    }
    Form form = fill(json.value());
    if (auto fault = json.value().fault()) {
        return *fault;
    }
    return form;
}

}  // namespace

Outcome<CredentialsEntry> readCredentialsBody(std::string_view body) {
    return readBody<CredentialsEntry>(body, [](JsonBody& json) {
        CredentialsEntry credentials;
        credentials.email = json.text("email");
        credentials.password = json.text("password");
        return credentials;
    });
}

Outcome<UserEntry> readUserBody(std::string_view body) {
    return readBody<UserEntry>(body, [](JsonBody& json) {
        UserEntry user;
        user.nombre = json.text("nombre");
        user.apellidos = json.text("apellidos");
        user.fechaNacimiento = json.dateText("fechaNacimiento", DatePattern::day);
        user.codigoPostal = json.integer("codigoPostal");
        user.ciudad = json.text("ciudad");
        user.provincia = json.text("provincia");
        user.pais = json.text("pais");
        return user;
    });
}

Outcome<Center> readCenterBody(std::string_view body) {
    return readBody<Center>(body, [](JsonBody& json) {
        // Members are read one statement at a time so the first fault is the first member.
        const std::int64_t idGestor = json.integer("idGestor");
        std::string nombreCentro = json.text("nombreCentro");
        std::string tipoCentro = json.text("tipoCentro");
        std::string direccion = json.text("direccion");
        std::string ciudad = json.text("ciudad");
        std::string provincia = json.text("provincia");
        std::string pais = json.text("pais");
        std::string codigoPostal = json.text("codigoPostal");
        const bool privado = json.boolean("privado");
        std::string numeroTelefono = json.text("numeroTelefono");
        std::string emailContacto = json.text("emailContacto");
        return Center(idGestor, std::move(nombreCentro), std::move(tipoCentro),
                      std::move(direccion), std::move(ciudad), std::move(provincia),
                      std::move(pais), std::move(codigoPostal), privado, std::move(numeroTelefono),
                      std::move(emailContacto));
    });
}

Outcome<ClientEntry> readClientBody(std::string_view body) {
    return readBody<ClientEntry>(body, [](JsonBody& json) {
        ClientEntry client;
        client.idAbonado = json.integer("idAbonado");
        client.idCentroDeportivo = json.integer("idCentroDeportivo");
        client.nombre = json.text("nombre");
        client.apellidos = json.text("apellidos");
        client.direccion = json.text("direccion");
        client.ciudad = json.text("ciudad");
        client.provincia = json.text("provincia");
        client.pais = json.text("pais");
        client.codigoPostal = json.text("codigoPostal");
        client.email = json.text("email");
        client.numeroTelefono = json.text("numeroTelefono");
        client.fechaNacimiento = json.dateText("fechaNacimiento", DatePattern::day);
        return client;
    });
}

Outcome<Receipt> readReceiptBody(std::string_view body) {
    return readBody<Receipt>(body, [](JsonBody& json) {
        const std::int64_t idAbonado = json.decimalText("idAbonado");
        const double importe = json.amountText("importe");
        return Receipt(idAbonado, importe, json.text("periodicidad"));
    });
}

namespace {

// An item to create, or with withId one to change, which names itself first.
Outcome<EquipmentEntry> readEquipment(std::string_view body, bool withId) {
    return readBody<EquipmentEntry>(body, [withId](JsonBody& json) {
        EquipmentEntry item;
        if (withId) {
            item.idEquipamiento = json.decimalText("idEquipamiento");
        }
        item.idCentroDeportivo = json.decimalText("idCentroDeportivo");
        item.nombreEquipamiento = json.text("nombreEquipamiento");
        item.descripcionEquipamiento = json.text("descripcionEquipamiento");
        return item;
    });
}

}  // namespace

Outcome<EquipmentEntry> readEquipmentBody(std::string_view body) {
    return readEquipment(body, false);
}

Outcome<EquipmentEntry> readEquipmentUpdateBody(std::string_view body) {
    return readEquipment(body, true);
}

Outcome<ReservationEntry> readReservationBody(std::string_view body) {
    return readBody<ReservationEntry>(body, [](JsonBody& json) {
        ReservationEntry reservation;
        reservation.idEquipamiento = json.decimalText("idEquipamiento");
        reservation.idAbonado = json.decimalText("idAbonado");
        reservation.reservaDesde = json.dateText("reservaDesde", DatePattern::dayAndTime);
        reservation.reservaHasta = json.dateText("reservaHasta", DatePattern::dayAndTime);
        return reservation;
    });
}

Outcome<PaymentRequest> readPaymentBody(std::string_view body) {
    return readBody<PaymentRequest>(body, [](JsonBody& json) {
        PaymentRequest payment;
        payment.idAbonado = json.nestedInteger("idAbonado", "idAbonado");
        payment.mes = json.decimalText("mes");
        payment.anio = json.decimalText("anio");
        return payment;
    });
}
