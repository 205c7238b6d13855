// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where the files the manager keeps (remittances, mandate forms) are offered to be saved.

#include <QString>

// The name inside the user's documents folder.
QString inDocumentsFolder(const QString& fileName);
