#pragma once
// What the equipment list, details and reservation screen tests share: a signed-in user 7 whose
// centre is 3, the backend's answers for centres, clients and items, and the way from the list
// to an item's details.

#include "model/Equipment.h"
#include "platform/DateText.h"
#include "screens/EquipmentDetailsViewController.h"
#include "screens/EquipmentListViewController.h"
#include "tests/screens/ScreenTestFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

using Json = nlohmann::json;

inline Json centerJson(std::int64_t idCentro) {
    return {{"idCentro", idCentro},           {"idGestor", 7},
            {"nombreCentro", "Centro Norte"}, {"tipoCentro", "Gimnasio"},
            {"direccion", "Av. Diagonal 10"}, {"ciudad", "Barcelona"},
            {"provincia", "Barcelona"},       {"pais", "España"},
            {"codigoPostal", "08001"},        {"privado", false},
            {"numeroTelefono", "934000000"},  {"emailContacto", "norte@example.com"}};
}

inline Json clientJson(std::int64_t idAbonado, const std::string& apellidos,
                       const std::string& nombre) {
    return {{"idAbonado", idAbonado},
            {"idCentroDeportivo", 3},
            {"nombre", nombre},
            {"apellidos", apellidos},
            {"direccion", "Calle Mayor 1"},
            {"ciudad", "Alcalá"},
            {"provincia", "Madrid"},
            {"pais", "España"},
            {"codigoPostal", "28801"},
            {"email", "abonado@example.com"},
            {"numeroTelefono", "600111222"},
            {"fechaNacimiento", "1990-05-12"}};
}

inline Json reservationJson(std::int64_t idReserva, std::int64_t idEquipamiento,
                            std::int64_t idAbonado, const std::string& desde,
                            const std::string& hasta) {
    return {{"idReserva", idReserva},
            {"idEquipamiento", idEquipamiento},
            {"idAbonado", idAbonado},
            {"reservaDesde", desde},
            {"reservaHasta", hasta}};
}

inline Json equipmentJson(std::int64_t idEquipamiento, const std::string& nombre,
                          const std::string& descripcion, Json reservas = Json::array()) {
    return {{"idEquipamiento", idEquipamiento},
            {"idCentroDeportivo", 3},
            {"nombreEquipamiento", nombre},
            {"descripcionEquipamiento", descripcion},
            {"reservas", std::move(reservas)}};
}

inline Date localTime(const char* text) { return parseDate(text, DatePattern::dayAndTime).value(); }

class EquipmentScreensFixture : public ScreenTestFixture {
protected:
    static constexpr std::int64_t kUser = 7;
    static constexpr std::int64_t kCenter = 3;
    static constexpr const char* kCenterPath = "/api/centros/usuario/7";
    static constexpr const char* kListPath = "/api/equipamiento/centro/3";

    EquipmentScreensFixture() {
        storeSession(kUser, "gestor@centro.es", "clave");
        backend.on("GET", kCenterPath).reply(200, centerJson(kCenter).dump());
    }

    void answerList(const Json& items) { backend.on("GET", kListPath).reply(200, items.dump()); }
    void answerClient(std::int64_t id, const std::string& apellidos, const std::string& nombre) {
        backend.on("GET", "/api/abonados/" + std::to_string(id))
            .reply(200, clientJson(id, apellidos, nombre).dump());
    }

    EquipmentListViewController* openList() {
        openScene(QStringLiteral("EquipmentListViewController"));
        return driver().topScreenAs<EquipmentListViewController>();
    }
    EquipmentListViewController* list() {
        const auto stack = driver().navigation()->viewControllers();
        return stack.isEmpty() ? nullptr
                               : qobject_cast<EquipmentListViewController*>(stack.front());
    }

    // Opens the list and taps the item's row; the details screen on top, or nullptr.
    EquipmentDetailsViewController* openDetailsOf(int row) {
        if (!openList()) return nullptr;
        driver().tapRow("tableView", {0, row});
        return driver().topScreenAs<EquipmentDetailsViewController>();
    }

    // The requests that arrived from the index `from` on, as "METHOD path".
    std::vector<std::string> requestLines(std::size_t from = 0) const {
        std::vector<std::string> lines;
        const auto requests = backend.requests();
        for (std::size_t i = from; i < requests.size(); ++i)
            lines.push_back(requests[i].method + " " + requests[i].path);
        return lines;
    }
};
