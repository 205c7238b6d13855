// SPDX-License-Identifier: Apache-2.0
#pragma once
// The ETag of the GET answers on a manager's centre: its centre's data version, the current
// month (the debts count up to it) and the path, quoted. The version is read before the answer,
// so a write between the two leaves an older tag on newer data, which only costs a fresh answer
// later. A request whose If-None-Match names the tag gets 304 without a body, once the route has
// served it: the access check of the route runs first, so another manager's tag gets what any
// request of theirs would.

#include "server/ServerOperations.h"
#include "server/http/Router.h"

Router::Step entityTagStep(ServerOperations& operations);

// Whether an If-None-Match value names the tag, compared as weak tags ("*" names every tag).
bool namesTag(std::string_view ifNoneMatch, std::string_view tag);
