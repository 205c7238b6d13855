// SPDX-License-Identifier: Apache-2.0
#include "screens/logic/SignedInUser.h"

#include "model/StoredSession.h"

// Wraps the idUsuario of the stored session, looked up anew on each call.
std::optional<UserId> signedInUserId() {
    if (CredentialsRef session = StoredSession::readUser()) return UserId(session->idUsuario);
    return std::nullopt;
}
