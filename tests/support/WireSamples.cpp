// SPDX-License-Identifier: Apache-2.0
#include "tests/support/WireSamples.h"

#include <memory>
#include <utility>

#include "platform/DateText.h"

namespace samples {

using namespace value;

// The parameters hide the constants of the same name in value::, so only the surname, first name
// and client id vary here. Json is an ordered type, so the order of this list is the order in
// which the members are written out. The centre id is fixed at 3, and Forms::client relies on
// replacing it afterwards.
Json clientJson(std::int64_t idAbonado, const std::string& apellidos, const std::string& nombre) {
    return {
        {"idAbonado", idAbonado},
        {"idCentroDeportivo", 3},
        {"nombre", nombre},
        {"apellidos", apellidos},
        {"direccion", direccion},
        {"ciudad", ciudad},
        {"provincia", provincia},
        {"pais", pais},
        {"codigoPostal", codigoPostal},
        {"email", email},
        {"numeroTelefono", numeroTelefono},
        {"fechaNacimiento", fechaNacimiento},
    };
}

Json embeddedClientJson(std::int64_t idAbonado, const std::string& apellidos,
                        const std::string& nombre) {
    return {
        {"idAbonado", idAbonado},
        {"nombre", nombre},
        {"apellidos", apellidos},
        {"numeroTelefono", numeroTelefono},
        {"fechaNacimiento", fechaNacimiento},
    };
}

// Forms::center builds its request body from this object, so a member added here also reaches that
// form unless it is erased there.
Json centerJson(std::int64_t idCentro) {
    return {
        {"idGestor", 7},
        {"nombreCentro", nombreCentro},
        {"tipoCentro", tipoCentro},
        {"direccion", direccionCentro},
        {"ciudad", ciudadCentro},
        {"provincia", provinciaCentro},
        {"pais", pais},
        {"codigoPostal", codigoPostalCentro},
        {"privado", privado},
        {"numeroTelefono", numeroTelefonoCentro},
        {"emailContacto", emailContacto},
        {"idCentro", idCentro},
    };
}

// The fee is taken as Json rather than a double, so a caller can pass a number, a string or null
// and have it appear unchanged under "importe".
Json receiptJson(Json importe) {
    return {{"idAbonado", 12}, {"importe", std::move(importe)}, {"periodicidad", "Mensual"}};
}

Json reservationJson(std::int64_t idReserva, const std::string& desde, const std::string& hasta,
                     std::int64_t idEquipamiento, std::int64_t idAbonado) {
    return {
        {"idReserva", idReserva}, {"idEquipamiento", idEquipamiento},
        {"idAbonado", idAbonado}, {"reservaDesde", desde},
        {"reservaHasta", hasta},
    };
}

// The reservations go in as one Json value; with the default empty array the member is still
// present, as "reservas": [].
Json equipmentJson(std::int64_t idEquipamiento, Json reservas, const std::string& nombre,
                   const std::string& descripcion) {
    return {
        {"idEquipamiento", idEquipamiento}, {"idCentroDeportivo", 3},
        {"nombreEquipamiento", nombre},     {"descripcionEquipamiento", descripcion},
        {"reservas", std::move(reservas)},
    };
}

// Here "idAbonado" holds the whole client object, not a number; the client's own id is a member of
// the same name inside it.
Json paymentJson(std::int64_t idPagoAbonado, Json client, std::int64_t mes, std::int64_t anio) {
    return {
        {"idPagoAbonado", idPagoAbonado},
        {"idAbonado", std::move(client)},
        {"mes", mes},
        {"anio", anio},
    };
}

Json paymentJson(std::int64_t idPagoAbonado, std::int64_t idAbonado, const std::string& apellidos) {
    // The second argument is a Json, so this selects the overload above instead of calling itself,
    // and the month and year take their defaults, 3 and 2019.
    return paymentJson(idPagoAbonado, embeddedClientJson(idAbonado, apellidos));
}

UserRef sampleUser() {
    // The parsed date is dereferenced without a check, so the constant must stay a valid day such
    // as 1985-11-30. Each call makes a new object, so a test can change its user without affecting
    // another's.
    auto user = std::make_shared<User>(nombreGestor, apellidosGestor,
                                       *parseDate(fechaNacimientoGestor, DatePattern::day), pais);
    // This postal code is an integer, 8001, whereas the centre's is the text "08001" with its
    // leading zero.
    user->codigoPostal = codigoPostalGestor;
    user->ciudad = ciudadCentro;
    user->provincia = provinciaCentro;
    return user;
}

CenterRef sampleCenter(std::int64_t idGestor) {
    return std::make_shared<Center>(idGestor, nombreCentro, tipoCentro, direccionCentro,
                                    ciudadCentro, provinciaCentro, pais, codigoPostalCentro,
                                    privado, numeroTelefonoCentro, emailContacto);
}

ClientRef sampleClient(const std::string& apellidos, const std::string& nombre) {
    return std::make_shared<Client>(nombre, apellidos, direccion, ciudad, provincia, pais,
                                    codigoPostal, email, numeroTelefono,
                                    *parseDate(fechaNacimiento, DatePattern::day));
}

}  // namespace samples

namespace Forms {

using namespace samples::value;

nlohmann::json user(const std::string& nombre, const std::string& apellidos,
                    const std::optional<std::string>& email) {
    nlohmann::json body = {{"nombre", nombre},
                           {"apellidos", apellidos},
                           {"fechaNacimiento", fechaNacimientoGestor},
                           {"codigoPostal", codigoPostalGestor},
                           {"ciudad", ciudadCentro},
                           {"provincia", provinciaCentro},
                           {"pais", pais}};
    // The test is for presence, not content: nullopt leaves the member out, while an empty string
    // still writes "email": "".
    if (email) body["email"] = *email;
    return body;
}

nlohmann::json credentials(const std::string& email, const std::string& password) {
    return {{"email", email}, {"password", password}};
}

// The bodies of the centre and the client carry the members of the answers, less the centre's id.
nlohmann::json center(std::int64_t idGestor, const std::string& nombreCentro) {
    // Assigning the ordered sample to a plain nlohmann::json drops the insertion order, and the
    // members are then sorted by key.
    nlohmann::json body = samples::centerJson();
    body.erase("idCentro");
    body["idGestor"] = idGestor;
    body["nombreCentro"] = nombreCentro;
    return body;
}

nlohmann::json client(std::int64_t idCentroDeportivo, const std::string& nombre,
                      const std::string& apellidos, std::int64_t idAbonado) {
    // clientJson takes the surname before the first name, the reverse of this function; both are
    // strings, so a swap would compile unnoticed.
    nlohmann::json body = samples::clientJson(idAbonado, apellidos, nombre);
    body["idCentroDeportivo"] = idCentroDeportivo;
    return body;
}

// The amount is text that is passed through as given: the defaults yield "idAbonado": "12" and
// "importe": "30.0", where receiptJson has the numbers 12 and 30.0.
nlohmann::json receipt(std::int64_t idAbonado, const std::string& importe,
                       const std::string& periodicidad) {
    return {{"idAbonado", std::to_string(idAbonado)},
            {"importe", importe},
            {"periodicidad", periodicidad}};
}

nlohmann::json equipment(std::int64_t idCentroDeportivo, const std::string& nombre,
                         const std::string& descripcion) {
    return {{"idCentroDeportivo", std::to_string(idCentroDeportivo)},
            {"nombreEquipamiento", nombre},
            {"descripcionEquipamiento", descripcion}};
}

nlohmann::json itemUpdate(std::int64_t idEquipamiento, std::int64_t idCentroDeportivo,
                          const std::string& nombre, const std::string& descripcion) {
    return {{"idEquipamiento", std::to_string(idEquipamiento)},
            {"idCentroDeportivo", std::to_string(idCentroDeportivo)},
            {"nombreEquipamiento", nombre},
            {"descripcionEquipamiento", descripcion}};
}

nlohmann::json reservation(std::int64_t idEquipamiento, std::int64_t idAbonado,
                           const std::string& desde, const std::string& hasta) {
    return {{"idEquipamiento", std::to_string(idEquipamiento)},
            {"idAbonado", std::to_string(idAbonado)},
            {"reservaDesde", desde},
            {"reservaHasta", hasta}};
}

nlohmann::json payment(std::int64_t idAbonado, std::int64_t mes, std::int64_t anio) {
    // The doubled braces make the inner value an object, {"idAbonado": 12}; a single pair would
    // give the array ["idAbonado", 12]. The nested id stays a number while the month and year
    // become "3" and "2019", without zero padding.
    return {{"idAbonado", {{"idAbonado", idAbonado}}},
            {"mes", std::to_string(mes)},
            {"anio", std::to_string(anio)}};
}

}  // namespace Forms
