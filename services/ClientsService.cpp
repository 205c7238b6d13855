#include "services/ClientsService.h"

#include "model/IdAnswer.h"
#include "services/FlagExchange.h"
#include "services/RequestFrame.h"

namespace {
constexpr const char* root = "/api/abonados";
}  // namespace

std::vector<ClientRef> ClientsService::getClientsCenter(std::int64_t idCenter,
                                                        std::int64_t idUser) {
    return RequestFrame::exchange(
        FrameRequest::get({root, "/centro/", idCenter}).actingUser(idUser),
        std::vector<ClientRef>{}, {}, readClients);
}

ClientRef ClientsService::getClientInformation(std::int64_t idClient, std::int64_t idUser) {
    return RequestFrame::exchange(FrameRequest::get({root, "/", idClient}).actingUser(idUser),
                                  ClientRef{}, {}, readClient);
}

bool ClientsService::createClient(ClientRef client, std::int64_t idUser) {
    return RequestFrame::exchange(
        FrameRequest::post({root, "/crear"}, client->jsonRepresentation()).actingUser(idUser),
        false,
        {.succeeded = [](bool& done) { done = true; }, .failed = [](bool& done) { done = false; }},
        readIdAbonadoAnswer, [&client](bool&, std::int64_t id) { client->idAbonado = id; });
}

bool ClientsService::updateClient(ClientRef client, std::int64_t idUser) {
    return flagExchange(
        FrameRequest::put({root, "/actualizar"}, client->jsonRepresentation()).actingUser(idUser));
}
