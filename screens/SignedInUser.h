#pragma once
// The signed-in manager as the screens after the login know it: the user id of the stored
// session, read afresh on every call.

#include <cstdint>
#include <optional>

// Nothing when no session is stored.
std::optional<std::int64_t> signedInUserId();
