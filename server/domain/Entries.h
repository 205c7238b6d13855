// SPDX-License-Identifier: Apache-2.0
#pragma once
// The server's own records for what the client's records hold as points in time: the server
// keeps and answers dates exactly as the client wrote them, so these hold the texts. Their
// members carry the names of the client's records, whose key tables (model/) read and write
// them. Centers, month summaries and debts are the client's own records; a fee is the server's
// own for its amount in cents.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct UserEntry {
    std::int64_t idUsuario = 0;
    std::string nombre;
    std::string apellidos;
    std::string fechaNacimiento;  // "yyyy-MM-dd"
    std::int64_t codigoPostal = 0;
    std::string ciudad;
    std::string provincia;
    std::string pais;
    // The address its credentials are to have, when the body names one; never stored here.
    std::string email;
};

struct CredentialsEntry {
    std::string email;
    std::string password;
    std::int64_t idUsuario = 0;  // not in a body: the user is known by the header or the e-mail
};

// A client's members, its texts held as Text.
template <class Text>
struct ClientFields {
    std::int64_t idAbonado = 0;
    std::int64_t idCentroDeportivo = 0;
    Text nombre;
    Text apellidos;
    Text direccion;
    Text ciudad;
    Text provincia;
    Text pais;
    Text codigoPostal;
    Text email;
    Text numeroTelefono;
    Text fechaNacimiento;  // "yyyy-MM-dd"
};

using ClientEntry = ClientFields<std::string>;
// A client as a row holds it, read in place: valid only while the sink that receives it runs.
using ClientView = ClientFields<std::string_view>;

// A client's fee: the amount in cents and how often it is due.
struct FeeEntry {
    std::int64_t idAbonado = 0;
    std::int64_t importe = 0;
    std::string periodicidad;
};

// Takes the rows of a list one by one, as they are read.
template <class Row>
using RowSink = std::function<void(const Row&)>;

struct ReservationEntry {
    std::int64_t idReserva = 0;
    std::int64_t idEquipamiento = 0;
    std::int64_t idAbonado = 0;
    std::string reservaDesde;  // "yyyy-MM-dd'T'HH:mm:ss"
    std::string reservaHasta;
};

struct EquipmentEntry {
    std::int64_t idEquipamiento = 0;
    std::int64_t idCentroDeportivo = 0;
    std::string nombreEquipamiento;
    std::string descripcionEquipamiento;
    std::vector<ReservationEntry> reservas;  // in creation order
};

struct PaymentEntry {
    std::int64_t idPagoAbonado = 0;  // 0 in the pending list
    ClientEntry idAbonado;           // the client, embedded whole
    std::int64_t mes = 0;
    std::int64_t anio = 0;
    // In cents: the amount paid, or in the pending list the amount due (the client's fee now,
    // 0 for a client without a fee).
    std::int64_t importe = 0;
    std::string metodo;                   // the paid list's: "manual" or "domiciliacion"
    std::optional<std::string> enRemesa;  // the pending list's: the collection date of the
                                          // client's debit of the month not returned, if any
};

// A payment to register: the client's id, the month and the year, and the amount paid in cents
// when the request names one (else the client's fee at that moment).
struct PaymentRequest {
    std::int64_t idAbonado = 0;
    std::int64_t mes = 0;
    std::int64_t anio = 0;
    std::int64_t idPagoAbonado = 0;  // not in the body: a payment to register has none yet
    std::optional<std::int64_t> importe;
    // Not in the body either: the lists' own.
    std::string metodo;
    std::optional<std::string> enRemesa;
};
