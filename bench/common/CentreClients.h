// SPDX-License-Identifier: Apache-2.0
#pragma once
// The clients of a benchmark's centre as its list holds them: surnames with accents composed and
// now and then decomposed, capitals and small letters, in the backend's order (by id), not by
// surname; each with its own e-mail address, phone and street number.

#include "model/Client.h"
#include "tests/support/WireSamples.h"

#include <cstdint>
#include <string>
#include <vector>

// The i-th client of the centre, as the backend writes it.
samples::Json centreClientJson(int i, std::int64_t centre);
// The backend's answer to the centre's clients list: its first `count` clients.
std::string centreClientsAnswer(int count, std::int64_t centre);
// That answer read as the application reads it; none if it could not be read.
std::vector<ClientRef> centreClients(int count, std::int64_t centre);
