// SPDX-License-Identifier: Apache-2.0
#include "model/sepa/ReturnReason.h"

#include <algorithm>

namespace sepa {
namespace {

// Keeps the return reasons in one constant table, which is handed out whole as a span or searched
// by code. Both ways give access to the table itself, not a copy; it lasts as long as the program,
// so callers may hold on to a result and must not free it.
constexpr ReturnReason kReasons[] = {
    {"AC01", "Cuenta incorrecta", true},
    {"AC04", "Cuenta cancelada", true},
    {"AC06", "Cuenta bloqueada", false},
    {"AG01", "Cuenta que no admite adeudos", false},
    {"AM04", "Saldo insuficiente", false},
    {"AM05", "Adeudo duplicado", false},
    {"MD01", "Sin mandato válido", true},
    {"MD02", "Datos del mandato incorrectos o incompletos", false},
    {"MD06", "Reembolso pedido por el cliente", false},
    {"MD07", "Cliente fallecido", true},
    {"MS02", "Motivo no indicado por el cliente", false},
    {"MS03", "Motivo no indicado por el banco", false},
    {"RC01", "Identificador del banco incorrecto", false},
    {"SL01", "Servicio específico del banco del cliente", false},
};

}  // namespace

std::span<const ReturnReason> returnReasons() { return kReasons; }

const ReturnReason* findReturnReason(std::string_view code) {
    // The comparison is exact, so "am04" or a code with a space after it finds nothing.
    const auto found = std::find_if(std::begin(kReasons), std::end(kReasons),
                                    [&](const ReturnReason& r) { return r.code == code; });
    return found == std::end(kReasons) ? nullptr : found;
}

}  // namespace sepa
