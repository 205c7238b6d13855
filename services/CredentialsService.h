#pragma once
// Sign-in and credential creation on the backend ("/api/credenciales").

#include "model/Credentials.h"

class CredentialsService {
public:
    // POST /api/credenciales/login with the record's body and no idUsuario header. On 200 the
    // answer's "idUsuario" goes into the record; on any failure its id becomes 0. A 200 answer
    // that is not JSON leaves the id as the caller set it. Returns the same record.
    static CredentialsRef login(CredentialsRef credentials);

    // POST /api/credenciales/crear with the record's body and the idUsuario header carrying the
    // record's id, so the backend knows whose credentials these are. On 200 the record is left as
    // it is; on any failure its id becomes 0. Returns the same record.
    static CredentialsRef createCredentials(CredentialsRef credentials);
};
