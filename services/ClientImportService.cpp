// SPDX-License-Identifier: Apache-2.0
#include "services/ClientImportService.h"

#include "services/RequestFrame.h"

// Posts an import's JSON under the centre's path and parses the backend's answer into a result.
Loaded<ClientImportResult> ClientImportService::importClients(CenterId idCenter, UserId idUser,
                                                              const ClientImport& import) {
    FrameRequest request = FrameRequest::to(api::importClients, {idCenter}).actingUser(idUser);
    // to() was given only the path's id, so the body is set separately.
    request.body = import.jsonRepresentation();
    return RequestFrame::load(request, readClientImportResult);
}
