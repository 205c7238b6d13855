// SPDX-License-Identifier: Apache-2.0
#pragma once
// The route of every backend operation of the table, each reading what its entry says the
// request holds (acting user, path ids, body), running the operation and writing its answer
// form or the JSON error of its refusal. Every operation but the account ones first needs a live
// session of the user idUsuario names, or, with `trustUserHeader`, a request without any
// Authorization header passes on idUsuario alone. The account operations, made without a
// session, are limited per caller address by `callers` when given (429 with Retry-After). The
// lists and summaries are kept in `answers` when given (EntityTagStep.h).

#include "server/CallsPerPeer.h"
#include "server/ServerOperations.h"
#include "server/http/AnswerCache.h"
#include "server/http/Router.h"

struct ApiAccess {
    bool trustUserHeader = false;
    CallsPerPeer* callers = nullptr;
    AnswerCache* answers = nullptr;
};

void addApiRoutes(Router& router, ServerOperations& operations, const ApiAccess& access = {});
