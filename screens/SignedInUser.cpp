#include "screens/SignedInUser.h"

#include "model/StoredSession.h"

std::optional<std::int64_t> signedInUserId() {
    if (CredentialsRef session = StoredSession::readUser()) return session->idUsuario;
    return std::nullopt;
}
