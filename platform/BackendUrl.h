// SPDX-License-Identifier: Apache-2.0
#pragma once
// Which base URLs the application may talk to: https to any host, plain http only to a loopback
// host (127.0.0.0/8, ::1, localhost), so that no password ever crosses a network in the clear.

#include <string_view>

bool isAcceptedBackendUrl(std::string_view url);
