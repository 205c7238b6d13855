// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/CompiledLayouts.h"

#include <QHash>
#include <QWidget>

namespace {
// Created on first use, so static initialisers in other source files can register layouts whatever
// order they run in.
QHash<QString, CompiledLayouts::Builder>& registry() {
    static QHash<QString, CompiledLayouts::Builder> layouts;
    return layouts;
}
}  // namespace

bool CompiledLayouts::contains(const QString& path) { return registry().contains(path); }

QWidget* CompiledLayouts::build(const QString& path, QWidget* parent, QString* error) {
    const auto found = registry().constFind(path);
    if (found == registry().constEnd()) {
        if (error) *error = QStringLiteral("layout %1 is not compiled in").arg(path);
        return nullptr;
    }
    return (*found)(parent);
}

CompiledLayouts::Registration::Registration(const QString& path, Builder builder) {
    // QHash replaces the value of an existing key, so the last layout registered under a path is
    // the one built.
    registry().emplace(path, std::move(builder));
}
