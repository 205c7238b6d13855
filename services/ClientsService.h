// SPDX-License-Identifier: Apache-2.0
#pragma once
// The centre's clients on the backend ("/api/abonados"). idUser is the acting user, sent as the
// idUsuario header.

#include <cstdint>
#include <vector>

#include "model/Client.h"
#include "model/TypedId.h"
#include "services/Loaded.h"

class ClientsService {
public:
    // GET /api/abonados/centro/<idCenter>: the centre's clients in the backend's order; nothing
    // when they could not be read (never part of a list).
    static Loaded<std::vector<ClientRef>> getClientsCenter(CenterId idCenter, UserId idUser);

    // GET /api/abonados/<idClient>: the client; nothing when it could not be read.
    static Loaded<ClientRef> getClientInformation(ClientId idClient, UserId idUser);

    // POST /api/abonados/crear with the client body. True on 200. The answer's "idAbonado" is
    // written into this very client; a 200 answer that is not JSON keeps true and the client's
    // id, one that is JSON of another shape gives false. Any other outcome: false, client
    // unchanged.
    static bool createClient(ClientRef client, UserId idUser);

    // PUT /api/abonados/actualizar with the client body (its idAbonado names the client). True
    // exactly on 200; the answer's body is not read.
    static bool updateClient(const ClientRef& client, UserId idUser);
};
