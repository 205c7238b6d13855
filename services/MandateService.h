// SPDX-License-Identifier: Apache-2.0
#pragma once
// Clients' direct-debit mandates on the backend ("/api/abonados/mandato"). idUser is the acting
// user, sent as the idUsuario header.

#include "model/Mandate.h"
#include "model/TypedId.h"
#include "services/Loaded.h"

class MandateService {
public:
    // PUT /api/abonados/mandato with the mandate's body: the mandate as stored, with the
    // reference the backend gave it when it had none.
    static Loaded<Mandate> putMandate(UserId idUser, const Mandate& mandate);

    // GET /api/abonados/mandato/<idClient>: the client's mandate; notFound() when there is none.
    static Loaded<Mandate> getMandate(ClientId idClient, UserId idUser);

    // DELETE /api/abonados/mandato/<idClient>: the mandate is cancelled (kept, "anulado"). True
    // exactly on 200.
    static bool deleteMandate(ClientId idClient, UserId idUser);
};
