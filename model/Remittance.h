// SPDX-License-Identifier: Apache-2.0
#pragma once
// A remittance: the debits of one month's fees sent to the bank in one file, to be collected on
// one day. The same record is the order to make one (centre, month, year, day), the answer to
// that order (with the clients left out and why), an element of the centre's list and the whole
// remittance with its debits.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <simdjson.h>

#include "model/CollectionValues.h"
#include "model/Debit.h"
#include "model/JsonKeys.h"

// A client of the month left out of a remittance: "sin mandato", "mandato anulado", "mandato
// caducado" or "ya en una remesa".
struct Exclusion {
    std::int64_t idAbonado = 0;
    std::string motivo;
};

struct Remittance {
    std::int64_t idCentro = 0;  // only in the order
    std::int64_t idRemesa = 0;
    std::int64_t mes = 0;
    std::int64_t anio = 0;
    std::chrono::year_month_day fechaCobro{};
    std::int64_t numeroAdeudos = 0;
    std::int64_t total = 0;  // cents
    std::vector<Exclusion> excluidos;
    std::string estado;  // "enviada" or "cobrada"
    std::int64_t devueltos = 0;
    std::vector<Debit> adeudos;

    // The order to make it: centre, month, year and collection day, the numbers as decimal
    // texts.
    std::string orderBody() const;
};

// The answer to the order: id, month, year, day, count, total and the clients left out.
std::optional<Remittance> readCreatedRemittance(simdjson::ondemand::value value);
// The centre's list, newest first as the backend sends it; one bad element gives no list.
std::optional<std::vector<Remittance>> readRemittances(simdjson::ondemand::value value);
// One remittance with its debits.
std::optional<Remittance> readRemittance(simdjson::ondemand::value value);
std::optional<Exclusion> readExclusion(simdjson::ondemand::value value);

struct ExclusionForms {
    enum : jsonkeys::Forms { answer = 1 };
};

template <class R = Exclusion>
struct ExclusionKeys : ExclusionForms {
    static constexpr auto table = jsonkeys::table(jsonkeys::key("idAbonado", &R::idAbonado, answer),
                                                  jsonkeys::key("motivo", &R::motivo, answer));
};

struct RemittanceForms {
    enum : jsonkeys::Forms { order = 1, created = 2, listed = 4, whole = 8 };
    static constexpr jsonkeys::Forms answers = created | listed | whole;
};

// clang-format off
template <class R = Remittance>
struct RemittanceKeys : RemittanceForms {
    static constexpr auto table = jsonkeys::table(
        jsonkeys::key<jsonkeys::DecimalText>("idCentro", &R::idCentro, order),
        jsonkeys::key("idRemesa", &R::idRemesa, answers),
        jsonkeys::key<jsonkeys::DecimalText>("mes", &R::mes, order | answers),
        jsonkeys::key<jsonkeys::DecimalText>("anio", &R::anio, order | answers),
        jsonkeys::key<jsonkeys::IsoDay>("fechaCobro", &R::fechaCobro, order | answers),
        jsonkeys::key("numeroAdeudos", &R::numeroAdeudos, answers),
        jsonkeys::key<jsonkeys::EuroCents>("total", &R::total, answers),
        jsonkeys::key<jsonkeys::ListOf<ExclusionKeys, readExclusion>>(
            "excluidos", &R::excluidos, created),
        jsonkeys::key("estado", &R::estado, listed | whole),
        jsonkeys::key("devueltos", &R::devueltos, listed | whole),
        jsonkeys::key<jsonkeys::ListOf<DebitKeys, readDebit>>("adeudos", &R::adeudos, whole));
};
// clang-format on
