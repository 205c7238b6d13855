#include "model/User.h"

#include <utility>

#include "model/JsonWrite.h"

User::User(std::string nombre, std::string apellidos, Date fechaNacimiento, std::string pais)
    : nombre(std::move(nombre)),
      apellidos(std::move(apellidos)),
      fechaNacimiento(fechaNacimiento),
      pais(std::move(pais)) {}

std::string User::jsonRepresentation() const {
    return prettyJson({
        {"nombre", nombre},
        {"apellidos", apellidos},
        {"fechaNacimiento", formatDate(fechaNacimiento, DatePattern::day)},
        {"codigoPostal", codigoPostal},
        {"ciudad", ciudad},
        {"provincia", provincia},
        {"pais", pais},
    });
}
