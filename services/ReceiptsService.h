// SPDX-License-Identifier: Apache-2.0
#pragma once
// The clients' fees on the backend ("/api/cuotas"). idUser is the acting user, sent as the
// idUsuario header.

#include <cstdint>

#include "model/Receipt.h"
#include "model/TypedId.h"
#include "services/Loaded.h"

class ReceiptsService {
public:
    // POST /api/cuotas/crear with the fee body. True exactly on 200; the answer's body is not read.
    static bool createReceipt(UserId idUser, const ReceiptRef& receipt);

    // GET /api/cuotas/<idClient>: the client's fee, always carrying idClient; nothing when it
    // could not be read, and notFound() when the backend knows no fee of that client (404).
    static Loaded<ReceiptRef> getReceiptForUser(UserId idUser, ClientId idClient);
};
