// SPDX-License-Identifier: Apache-2.0
#pragma once
// The backend base URL: the environment variable CENTRO_BACKEND_URL when it is set and not empty,
// otherwise the URL this build was configured with (CMake cache variable CENTRO_BACKEND_URL).

#include <optional>
#include <string>

// The base URL, or nothing when it is refused (plain http to a host that is not loopback, or
// not an http/https URL at all): then no request is sent.
std::optional<std::string> backendBaseUrl();
