// SPDX-License-Identifier: Apache-2.0
#pragma once
// Saving an export into the file the user chose.

#include <QString>

#include <string_view>

class ViewController;

// Replaces the file with the bytes, whole or not at all; false when it cannot be written.
bool writeFile(const QString& path, std::string_view bytes);

// Writes an export the screen made and tells where it went ("Exportado a /home/…/abonados.csv"),
// or that it could not be saved.
void exportFile(ViewController* screen, const QString& path, std::string_view bytes);
