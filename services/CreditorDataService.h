// SPDX-License-Identifier: Apache-2.0
#pragma once
// The centre's creditor data for its direct debits on the backend ("/api/centros/cobro").
// idUser is the acting user, sent as the idUsuario header.

#include "model/CreditorData.h"
#include "model/TypedId.h"
#include "services/Loaded.h"
#include "services/Sent.h"

class CreditorDataService {
public:
    // GET /api/centros/cobro/<idCenter>: the data saved; notFound() while none was.
    static Loaded<CreditorData> getCreditorData(CenterId idCenter, UserId idUser);

    // PUT /api/centros/cobro with the data's body; 400 when the backend refuses a member.
    static Sent putCreditorData(UserId idUser, const CreditorData& data);
};
