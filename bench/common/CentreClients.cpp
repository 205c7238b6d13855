// SPDX-License-Identifier: Apache-2.0
#include "bench/common/CentreClients.h"

#include <simdjson.h>

#include <array>

// Builds clients from their index alone, so that each run gets the same data, and takes them
// through JSON: objects become an array's text, and the application's own reader turns that text
// into model clients.
samples::Json centreClientJson(int i, std::int64_t centre) {
    static const std::array<const char*, 24> surnames = {
        "García",    "Fernández", "González", "Rodríguez", "López",        "Martínez",
        "Sánchez",   "Pérez",     "Gómez",    "Martín",    "Jiménez",      "Ruiz",
        "Hernández", "Díaz",      "Moreno",   "Muñoz",     "Álvarez",      "Romero",
        "Alonso",    "Gutiérrez", "Navarro",  "Ávila",     "de la Fuente", "Úbeda"};
    static const std::array<const char*, 8> names = {"Ana",  "Luis",  "Eva",   "Juan",
                                                     "Sara", "Pablo", "Lucía", "Jorge"};
    // 7 shares no factor with 24, so 24 clients in a row get 24 different first surnames: i = 5
    // gives 35 % 24 = 11, "Ruiz".
    std::string first = surnames[static_cast<std::size_t>(i * 7) % surnames.size()];
    // "Á" takes two bytes in UTF-8, hence substr(2). The first client changed is i = 195, "Ávila".
    if (i % 13 == 0 && first.rfind("Á", 0) == 0) first = "A\u0301" + first.substr(2);  // decomposed
    const std::string second = surnames[static_cast<std::size_t>(i * 11 + 3) % surnames.size()];
    samples::Json client = samples::clientJson(1000 + i, first + " " + second,
                                               names[static_cast<std::size_t>(i) % names.size()]);
    client["idCentroDeportivo"] = centre;
    client["direccion"] = "Calle Mayor " + std::to_string(i % 200 + 1);
    client["email"] = "abonado" + std::to_string(i) + "@example.com";
    client["numeroTelefono"] = "600" + std::to_string(100000 + i);
    return client;
}

std::string centreClientsAnswer(int count, std::int64_t centre) {
    samples::Json list = samples::Json::array();
    for (int i = 0; i < count; ++i) list.push_back(centreClientJson(i, centre));
    return list.dump();
}

std::vector<ClientRef> centreClients(int count, std::int64_t centre) {
    // On-demand values are read lazily from this text through the parser, so both must outlive
    // readClients.
    const simdjson::padded_string answer(centreClientsAnswer(count, centre));
    simdjson::ondemand::parser parser;
    simdjson::ondemand::document document;
    simdjson::ondemand::value list;
    if (parser.iterate(answer).get(document) || document.get_value().get(list)) return {};
    return readClients(list).value_or(std::vector<ClientRef>{});
}
