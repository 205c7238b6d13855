#pragma once
// The route of every backend operation of the table, each reading what its entry says the
// request holds (acting user, path ids, body), running the operation and writing its answer
// form or the JSON error of its refusal.

#include "server/ServerOperations.h"
#include "server/http/Router.h"

void addApiRoutes(Router& router, ServerOperations& operations);
