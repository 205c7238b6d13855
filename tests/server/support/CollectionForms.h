// SPDX-License-Identifier: Apache-2.0
#pragma once
// The request bodies of direct debit as the application writes them (ids, months and years as
// decimal strings), with right check digits unless a test says otherwise, and the collection
// days the server takes.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace collectionForms {

inline constexpr const char* creditorId = "ES77000B85626240";
inline constexpr const char* creditorIban = "ES9121000418450200051332";
// Two more Spanish accounts with right check digits.
inline constexpr const char* clientIban = "ES7620770024003102575766";
inline constexpr const char* otherIban = "ES1000492352082414205416";

nlohmann::json creditor(std::int64_t idCentro,
                        const std::string& titular = "Centro Deportivo Sur SL",
                        const std::string& identificador = creditorId,
                        const std::string& iban = creditorIban, const std::string& bic = "");
nlohmann::json mandate(std::int64_t idAbonado, const std::string& titular = "Ana Pérez García",
                       const std::string& iban = clientIban, const std::string& referencia = "",
                       const std::string& fechaFirma = "2027-01-03");
nlohmann::json remittance(std::int64_t idCentro, std::int64_t mes, std::int64_t anio,
                          const std::string& fechaCobro);

// The earliest collection date the server takes today: two TARGET business days ahead.
std::string earliestCollectionDate();
// The month it is now, as the server counts it.
int currentMonth();
int currentYear();

}  // namespace collectionForms
