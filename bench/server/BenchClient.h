// SPDX-License-Identifier: Apache-2.0
#pragma once
// The clients the server benchmarks seed: every field filled, each name, surname and address its
// own.

#include <cstdint>
#include <string>

#include "server/domain/Entries.h"

inline ClientEntry benchClient(std::int64_t centre, int index) {
    return ClientEntry{0,
                       centre,
                       "Nombre " + std::to_string(index),
                       "Apellido Apellido " + std::to_string(index),
                       "Calle Mayor 10",
                       "Madrid",
                       "Madrid",
                       "España",
                       "28001",
                       "abonado" + std::to_string(index) + "@example.com",
                       "600000000",
                       "1990-01-01"};
}
