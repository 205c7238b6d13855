// SPDX-License-Identifier: Apache-2.0
#pragma once
// Saving an export into the file the user chose.

#include <QString>

#include <string_view>

// Replaces the file with the bytes, whole or not at all; false when it cannot be written.
bool writeFile(const QString& path, std::string_view bytes);
