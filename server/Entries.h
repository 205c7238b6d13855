#pragma once
// The server's own records for what the client's records hold as points in time: the server
// keeps and answers dates exactly as the client wrote them, so these hold the texts. Centres,
// fees, month summaries and debts are the client's own records.

#include <cstdint>
#include <functional>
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
};

struct CredentialsEntry {
    std::string email;
    std::string password;
};

struct ClientEntry {
    std::int64_t idAbonado = 0;
    std::int64_t idCentroDeportivo = 0;
    std::string nombre;
    std::string apellidos;
    std::string direccion;
    std::string ciudad;
    std::string provincia;
    std::string pais;
    std::string codigoPostal;
    std::string email;
    std::string numeroTelefono;
    std::string fechaNacimiento;  // "yyyy-MM-dd"
};

// A client as a row holds it, read in place: valid only while the sink that receives it runs.
struct ClientView {
    std::int64_t idAbonado = 0;
    std::int64_t idCentroDeportivo = 0;
    std::string_view nombre;
    std::string_view apellidos;
    std::string_view direccion;
    std::string_view ciudad;
    std::string_view provincia;
    std::string_view pais;
    std::string_view codigoPostal;
    std::string_view email;
    std::string_view numeroTelefono;
    std::string_view fechaNacimiento;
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
};

// A payment to register: the client's id, the month and the year.
struct PaymentRequest {
    std::int64_t idAbonado = 0;
    std::int64_t mes = 0;
    std::int64_t anio = 0;
};
