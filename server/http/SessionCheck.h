// SPDX-License-Identifier: Apache-2.0
#pragma once
// The HTTP side of sessions: the token of the Authorization header, the check the router runs
// before every operation but the account ones, and the logout route.

#include <optional>
#include <string_view>

#include "server/CallsPerPeer.h"
#include "server/SessionRules.h"
#include "server/http/Router.h"

// The token of "Authorization: Bearer <token>" (the scheme in any letter case); nothing for
// another scheme, an empty token or no header.
std::optional<std::string_view> bearerToken(std::optional<std::string_view> authorization);

// 400 when idUsuario does not name a user, 401 unless the request carries a live session of
// that user. With `trustUserHeader`, a request without an Authorization header passes on
// idUsuario alone (for clients without sessions, on loopback).
Router::Check sessionCheck(SessionRules& sessions, bool trustUserHeader);

// 429 with Retry-After for a caller address past its calls without a session.
Router::Check callerLimit(CallsPerPeer& callers);

// POST /api/credenciales/crear: idUsuario names the user the credentials are for, and
// "Authorization: Bearer" carries the setup token its creation answered: 401 without it, once the
// body is read (see SessionRules::createCredentials).
Router::Handler credentialCreationRoute(SessionRules& sessions);

// POST /api/credenciales/logout, body {}: ends the session of the request's token, 200 {}.
Router::Handler logoutRoute(SessionRules& sessions);
