// SPDX-License-Identifier: Apache-2.0
#pragma once
// The signed-in manager as the screens after the login know it: the user id of the stored
// session, read afresh on every call.

#include <optional>

#include "model/TypedId.h"

// Nothing when no session is stored.
std::optional<UserId> signedInUserId();
