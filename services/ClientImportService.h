// SPDX-License-Identifier: Apache-2.0
#pragma once
// A spreadsheet's clients brought into the centre on the backend ("/api/abonados/importar").

#include "model/ClientImport.h"
#include "model/TypedId.h"
#include "services/Loaded.h"

class ClientImportService {
public:
    // POST /api/abonados/importar/<idCenter> with the import's body: what the backend makes of
    // each row, checked only (a dry run) or stored; nothing when the answer could not be read.
    static Loaded<ClientImportResult> importClients(CenterId idCenter, UserId idUser,
                                                    const ClientImport& import);
};
