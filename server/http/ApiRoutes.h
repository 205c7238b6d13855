#pragma once
// The routes of every backend operation: each reads the request (acting user, path ids, body),
// runs the operation and writes its answer form, or the JSON error of its refusal.

#include <httplib.h>

#include "server/ServerOperations.h"

void installApiRoutes(httplib::Server& http, ServerOperations& operations);
