// SPDX-License-Identifier: Apache-2.0
#pragma once
// The fees of a list's clients, for an export: each one looked up in the list's order. A client
// without a fee (the backend answers 404) has none (an empty pointer); when a fee could not be
// loaded there is nothing but the load alert, so no file is written with a fee made up.

#include "model/Receipt.h"
#include "model/TypedId.h"

#include <optional>
#include <vector>

class ViewController;

std::optional<std::vector<ReceiptRef>> feesOrAlert(UserId user,
                                                   const std::vector<ClientId>& clients,
                                                   ViewController* screen);
