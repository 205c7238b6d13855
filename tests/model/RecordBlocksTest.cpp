// SPDX-License-Identifier: Apache-2.0
// Records read from one answer live in blocks of that read, clients with their texts: what a
// screen keeps of a read, and what it copies or changes, must stay whole however the rest of the
// read goes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/Client.h"
#include "model/Equipment.h"
#include "model/Payment.h"
#include "tests/model/ReaderCases.h"
#include "tests/support/WireSamples.h"

namespace {

using samples::Json;

std::string longText(int i) {
    return "Calle de la Princesa de Asturias, número " + std::to_string(i);
}

// Enough clients, with texts long enough, to fill several blocks of records and of texts.
std::string clientList(int count) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        Json client = samples::clientJson(i, "Apellido " + std::to_string(i), "Nombre");
        client["direccion"] = longText(i);
        list.push_back(client);
    }
    return list.dump();
}

TEST(RecordBlocks, AClientKeptOutlivesTheListAndTheReadersParser) {
    ClientRef kept;
    {
        auto clients = readJson(clientList(5000), readClients);
        ASSERT_TRUE(clients);
        ASSERT_EQ(clients->size(), 5000u);
        kept = (*clients)[4321];
        // The parser's buffer is gone with the reading; the texts are the client's own.
        EXPECT_EQ((*clients)[17]->direccion, longText(17));
    }
    EXPECT_EQ(kept.use_count(), 1);
    EXPECT_EQ(kept->direccion, longText(4321));
    EXPECT_EQ(kept->apellidos, "Apellido 4321");
    EXPECT_EQ(std::string(kept->nombre.c_str()), "Nombre");
}

TEST(RecordBlocks, CopiesAndChangedTextsStandOnTheirOwn) {
    Client copy;
    Text moved;
    {
        auto clients = readJson(clientList(300), readClients);
        ASSERT_TRUE(clients);
        Client& read = *(*clients)[299];
        copy = read;
        moved = std::move(read.apellidos);
        read.email = "nueva@example.com";
        read.direccion = std::string(200, 'x');
        EXPECT_EQ(read.email, "nueva@example.com");
        EXPECT_EQ(read.direccion.size(), 200u);
    }
    EXPECT_EQ(copy.direccion, longText(299));
    EXPECT_EQ(copy.apellidos, "Apellido 299");
    EXPECT_EQ(moved, "Apellido 299");
    EXPECT_EQ(std::string(copy.email) + "|" + copy.ciudad,
              std::string(samples::value::email) + "|" + samples::value::ciudad);
}

TEST(RecordBlocks, APaymentKeepsItsClientWhole) {
    ClientRef client;
    {
        Json list = Json::array();
        for (int i = 0; i < 200; ++i) {
            Json embedded = samples::clientJson(i, "Apellido " + std::to_string(i), "Nombre");
            embedded["direccion"] = longText(i);
            list.push_back(Json(samples::paymentJson(900 + i, embedded, 3, 2019)));
        }
        auto payments = readJson(list.dump(), readPaidPayments);
        ASSERT_TRUE(payments);
        PaymentRef payment = (*payments)[150];
        payments.reset();
        EXPECT_EQ(payment->idPagoAbonado, 1050);
        client = payment->idAbonado;
    }
    EXPECT_EQ(client->direccion, longText(150));
    EXPECT_EQ(client->idAbonado, 150);
}

TEST(RecordBlocks, AReservationKeptOutlivesItsItemAndTheList) {
    ReservationRef kept;
    {
        Json list = Json::array();
        for (int i = 0; i < 100; ++i) {
            Json reservas = Json::array();
            for (int r = 0; r < 10; ++r) reservas.push_back(samples::reservationJson(i * 10 + r));
            list.push_back(samples::equipmentJson(i, reservas));
        }
        auto equipments = readJson(list.dump(), readEquipments);
        ASSERT_TRUE(equipments);
        ASSERT_EQ(equipments->size(), 100u);
        ASSERT_EQ((*equipments)[73]->reservas.size(), 10u);
        kept = (*equipments)[73]->reservas[4];
    }
    EXPECT_EQ(kept->idReserva, 734);
    EXPECT_EQ(kept.use_count(), 1);
}

}  // namespace
