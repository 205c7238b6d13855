// SPDX-License-Identifier: Apache-2.0
#pragma once
// The ETag of the GET answers on a manager's centre: its centre's data version, the current
// local day (the debts count up to the current month, a mandate lapses on a day) and the path,
// quoted. The version is read before the answer, so a write between the two leaves an older tag
// on newer data, which only costs a fresh answer later. A request whose If-None-Match names the
// tag gets 304 without a body, once the route has served it: the session check and the access
// check of the route run first, so another manager's tag gets what any request of theirs would.
//
// The lists and summaries (keepsAnswer) are kept in the cache once served, by manager, path and
// tag, plain and, from the first request that takes gzip, compressed: a later request of the same
// manager at the same tag costs the version's look-up alone. Another manager's request never finds
// them (the manager is part of the key), and what a manager was once answered under a tag is what
// the route answers that manager under it.

#include "model/Operations.h"
#include "server/ServerOperations.h"
#include "server/http/AnswerCache.h"
#include "server/http/Router.h"

Router::Step entityTagStep(ServerOperations& operations, AnswerCache& cache);

// Whether the operation's 200 answers are kept: its lists and summaries.
bool keepsAnswer(const Operation& operation);

// Whether an If-None-Match value names the tag, compared as weak tags ("*" names every tag).
bool namesTag(std::string_view ifNoneMatch, std::string_view tag);
