// SPDX-License-Identifier: Apache-2.0
#pragma once
// Signing out: the backend is told to end the session (POST /api/credenciales/logout) before
// its token is forgotten here, so the token no longer works anywhere. A backend that cannot be
// reached, or that no longer knew the session, leaves it forgotten all the same; the user,
// e-mail address and password stay stored for the next sign-in.

#include "model/Credentials.h"

// Ends the stored session, when it has a token: the backend without one keeps no session.
void signOut();

// Ends a session that was never stored (one an unfinished account creation started).
void endUnstoredSession(const Credentials& session);
