// SPDX-License-Identifier: Apache-2.0
#pragma once
// A centre's remittances of direct debits on the backend ("/api/remesas"): made from a month's
// pending fees, listed, read with their debits, their file fetched, marked collected, and a
// debit returned. idUser is the acting user, sent as the idUsuario header.

#include <cstdint>
#include <string>
#include <vector>

#include "model/Remittance.h"
#include "model/TypedId.h"
#include "services/Loaded.h"
#include "services/Sent.h"

class RemittancesService {
public:
    // POST /api/remesas/crear with the order's body: the remittance made (its debits' count and
    // total, the clients left out and why). A refused day is 400; a centre without creditor data
    // or without a client to include, 409.
    static Loaded<Remittance> createRemittance(UserId idUser, const Remittance& order);

    // GET /api/remesas/centro/<idCenter>: the centre's remittances, newest first.
    static Loaded<std::vector<Remittance>> getRemittances(CenterId idCenter, UserId idUser);

    // GET /api/remesas/<idRemittance>: the remittance with its debits.
    static Loaded<Remittance> getRemittance(std::int64_t idRemittance, UserId idUser);

    // GET /api/remesas/<idRemittance>/fichero: the bytes of the file for the bank, as they came.
    static Loaded<std::string> getRemittanceFile(std::int64_t idRemittance, UserId idUser);

    // POST /api/remesas/<idRemittance>/cobrada, body {}: every debit not returned becomes the
    // payment of its month. 409 before the collection day.
    static Sent markRemittanceCollected(std::int64_t idRemittance, UserId idUser);

    // POST /api/remesas/adeudos/<idDebit>/devolucion with the reason's code: the debit is
    // returned and its month pending again.
    static Sent returnDebit(std::int64_t idDebit, UserId idUser, const std::string& reasonCode);
};
