// SPDX-License-Identifier: Apache-2.0
#pragma once
// The Idempotency-Key header of writes: every POST, PUT and DELETE of the operations table but
// the account operations (whose answers carry session tokens, never to be kept) and logout may
// name a key of 16 to 64 characters of A-Z, a-z, 0-9, "_" and "-"; a malformed one is 400.
// The first request with a key runs; the same method, path and body again is answered as it was,
// with "Idempotent-Replayed: true", and changes nothing; another request with the key is 422;
// while the first has not been answered, 409 with Retry-After: 1. Requests without the header
// run as they are.
//
// Every answer is kept but those that say nothing was done and to try again (5xx, 429): an
// operation's own refusal, a bad body included, is what the same request gets again, so the
// key always gives one answer; a failure gives the key back, and the next try runs.

#include "model/Operations.h"
#include "server/IdempotencyKeys.h"
#include "server/http/Router.h"

Router::Step idempotencyStep(IdempotencyKeys& keys);
