// SPDX-License-Identifier: Apache-2.0
#pragma once
// The fees of a list's clients, for an export: each one looked up in the list's order. A client
// without a fee (the backend answers 404) has none (an empty pointer); when a fee could not be
// loaded the whole is a failure with that answer's status, so no file is written with a fee
// made up.

#include "model/Receipt.h"
#include "model/TypedId.h"
#include "services/Loaded.h"

#include <vector>

Loaded<std::vector<ReceiptRef>> loadFees(UserId user, const std::vector<ClientId>& clients);
