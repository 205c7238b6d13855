// SPDX-License-Identifier: Apache-2.0
#include "services/ClientsService.h"

#include "model/IdAnswer.h"
#include "services/FlagExchange.h"
#include "services/RequestFrame.h"

// Reads, creates and updates clients, each call being one request made as the acting user. Reads
// go through load() with a parser, an update is reduced to a flag, and creation does both, giving
// a flag and storing the new id.
Loaded<std::vector<ClientRef>> ClientsService::getClientsCenter(CenterId idCenter, UserId idUser) {
    return RequestFrame::load(
        FrameRequest::to(api::getClientsCenter, {idCenter}).actingUser(idUser), readClients);
}

Loaded<ClientRef> ClientsService::getClientInformation(ClientId idClient, UserId idUser) {
    return RequestFrame::load(
        FrameRequest::to(api::getClientInformation, {idClient}).actingUser(idUser), readClient);
}

bool ClientsService::createClient(ClientRef client, UserId idUser) {
    // The flag can turn true on the 200 and still be taken back by the failed handler when the
    // JSON has another shape. The id is written through the captured client, not through the flag.
    return RequestFrame::exchange(
        FrameRequest::with(api::createClient, client->jsonRepresentation()).actingUser(idUser),
        false,
        {.succeeded = [](bool& done) { done = true; }, .failed = [](bool& done) { done = false; }},
        readIdAbonadoAnswer, [&client](bool&, std::int64_t id) { client->idAbonado = id; });
}

bool ClientsService::updateClient(const ClientRef& client, UserId idUser) {
    return flagExchange(
        FrameRequest::with(api::updateClient, client->jsonRepresentation()).actingUser(idUser));
}
