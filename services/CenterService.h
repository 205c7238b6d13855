// SPDX-License-Identifier: Apache-2.0
#pragma once
// The manager's sports centre on the backend ("/api/centros").

#include <cstdint>
#include <optional>
#include <string>

#include "model/Center.h"
#include "model/TypedId.h"
#include "services/Loaded.h"

class CenterService {
public:
    // POST /api/centros/crear with the centre body, acting as idUsuario (whatever the centre's
    // idGestor holds). On 200 the answer's "idCentro" goes into the record; a 200 answer that is
    // not JSON leaves the id as it was; any other outcome sets it to 0. Returns the same record.
    // `session`: the session to send instead of the stored one, for an account whose session is
    // not stored yet (empty: none).
    static CenterRef createCenters(const CenterRef& center, UserId idUsuario,
                                   std::optional<std::string> session = std::nullopt);

    // GET /api/centros/usuario/<idUsuario>: the user's centre; nothing when it could not be read,
    // and notFound() when the backend knows no centre of that user (404).
    static Loaded<CenterRef> getCenter(UserId idUsuario);
};
