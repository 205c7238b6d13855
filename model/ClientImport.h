// SPDX-License-Identifier: Apache-2.0
#pragma once
// A centre's clients brought in from a spreadsheet at once: the rows sent, each an object of
// texts, and what the backend says of each row, as a dry run or as the import itself.
//
//   {"simular": true, "filas": [{"nombre": "Ana", ..., "cuota": "45.5", "iban": "", ...}]}
//   {"nuevos": 1, "existentes": 1, "errores": 1, "filas": [{"fila": 1, "resultado": "nuevo"},
//    {"fila": 2, "resultado": "existente", "idAbonado": 55},
//    {"fila": 3, "resultado": "error", "campo": "iban", "motivo": "dígitos de control
//    incorrectos"}]}

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <simdjson.h>

#include "model/JsonKeys.h"

// The most rows one import may carry.
inline constexpr std::size_t largestImportRows = 20'000;

// One row of the spreadsheet, every member a text as the application's reader left it: trimmed,
// dates "1983-06-13", the fee "45.5"; empty where the file has nothing.
struct ClientImportRow {
    std::string nombre;
    std::string apellidos;
    std::string email;
    std::string numeroTelefono;
    std::string direccion;
    std::string ciudad;
    std::string codigoPostal;
    std::string provincia;
    std::string pais;
    std::string fechaNacimiento;
    std::string cuota;  // empty: no fee
    // The direct debit: all four empty, or all but the reference given.
    std::string iban;
    std::string titular;
    std::string referencia;
    std::string fechaFirma;
};

struct ClientImport {
    bool simular = true;  // a dry run: nothing is stored
    std::vector<ClientImportRow> filas;

    // The body, pretty-printed like every other.
    std::string jsonRepresentation() const;
};

// What became of one row, numbered from 1 in the order of the rows sent.
struct ClientImportLine {
    std::int64_t fila = 0;
    std::string resultado;       // "nuevo", "existente" or "error"
    std::int64_t idAbonado = 0;  // the existing client, or the one stored; 0 when none
    std::string campo;           // for an error: the member at fault
    std::string motivo;          // for an error: why, in Spanish
};

struct ClientImportResult {
    std::int64_t nuevos = 0;
    std::int64_t existentes = 0;
    std::int64_t errores = 0;
    std::vector<ClientImportLine> filas;
};

// The answer: the three counts and the rows, "idAbonado", "campo" and "motivo" where they say
// something.
std::optional<ClientImportResult> readClientImportResult(simdjson::ondemand::value value);

namespace clientimport {

// A member that travels only when it holds something: an id that is not 0, a text that is not
// empty.
struct WhenSet {
    static constexpr bool readsAsNatural = true;
    static bool read(jsonkeys::Value& value, std::int64_t& out) {
        return jsonread::readInteger(value, out);
    }
    static bool read(jsonkeys::Value& value, std::string& out) {
        return jsonread::readText(value, out);
    }
    static bool written(std::int64_t member) { return member != 0; }
    static bool written(const std::string& member) { return !member.empty(); }
    template <class T>
    static void writeAnswer(JsonWriter& writer, const T& member) {
        writer.value(member);
    }
};

std::optional<ClientImportLine> readLine(simdjson::ondemand::value value);

// The rows of a body: an array of row objects, at most largestImportRows.
struct Rows {
    static std::string readBody(jsonkeys::Value& value, std::vector<ClientImportRow>& out);
    static void write(JsonWriter& writer, const std::vector<ClientImportRow>& rows);
};

}  // namespace clientimport

struct ClientImportForms {
    enum : jsonkeys::Forms { body = 1, answer = 2, required = 4 };
};

// clang-format off
template <class R = ClientImportRow>
struct ClientImportRowKeys : ClientImportForms {
    static constexpr auto table = jsonkeys::table(
        jsonkeys::key("nombre", &R::nombre, body),
        jsonkeys::key("apellidos", &R::apellidos, body),
        jsonkeys::key("email", &R::email, body),
        jsonkeys::key("numeroTelefono", &R::numeroTelefono, body),
        jsonkeys::key("direccion", &R::direccion, body),
        jsonkeys::key("ciudad", &R::ciudad, body),
        jsonkeys::key("codigoPostal", &R::codigoPostal, body),
        jsonkeys::key("provincia", &R::provincia, body),
        jsonkeys::key("pais", &R::pais, body),
        jsonkeys::key("fechaNacimiento", &R::fechaNacimiento, body),
        jsonkeys::key("cuota", &R::cuota, body),
        jsonkeys::key("iban", &R::iban, body),
        jsonkeys::key("titular", &R::titular, body),
        jsonkeys::key("referencia", &R::referencia, body),
        jsonkeys::key("fechaFirma", &R::fechaFirma, body));
};

template <class R = ClientImport>
struct ClientImportKeys : ClientImportForms {
    static constexpr auto table = jsonkeys::table(
        jsonkeys::key("simular", &R::simular, body),
        jsonkeys::key<clientimport::Rows>("filas", &R::filas, body));
};

template <class R = ClientImportLine>
struct ClientImportLineKeys : ClientImportForms {
    static constexpr auto table = jsonkeys::table(
        jsonkeys::key("fila", &R::fila, answer | required),
        jsonkeys::key("resultado", &R::resultado, answer | required),
        jsonkeys::key<clientimport::WhenSet>("idAbonado", &R::idAbonado, answer),
        jsonkeys::key<clientimport::WhenSet>("campo", &R::campo, answer),
        jsonkeys::key<clientimport::WhenSet>("motivo", &R::motivo, answer));
};

template <class R = ClientImportResult>
struct ClientImportResultKeys : ClientImportForms {
    static constexpr auto table = jsonkeys::table(
        jsonkeys::key("nuevos", &R::nuevos, answer),
        jsonkeys::key("existentes", &R::existentes, answer),
        jsonkeys::key("errores", &R::errores, answer),
        jsonkeys::key<jsonkeys::ListOf<ClientImportLineKeys, clientimport::readLine>>(
            "filas", &R::filas, answer));
};
// clang-format on
