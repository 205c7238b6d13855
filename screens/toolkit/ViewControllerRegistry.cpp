// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/ViewControllerRegistry.h"

#include <map>

namespace {
// Keeps factories in one map that add fills and create, contains and classNames read. The map is
// built on first use, so classes can register during static initialization, whatever order the
// files run in.
std::map<QString, ViewControllerRegistry::Factory>& factories() {
    static std::map<QString, ViewControllerRegistry::Factory> map;
    return map;
}
}  // namespace

bool ViewControllerRegistry::add(const QString& className, Factory factory) {
    // True for a new name; a name added twice keeps the later factory and gives false.
    return factories().insert_or_assign(className, std::move(factory)).second;
}

ViewController* ViewControllerRegistry::create(const QString& className) {
    const auto found = factories().find(className);
    return found == factories().end() ? nullptr : found->second();
}

bool ViewControllerRegistry::contains(const QString& className) {
    return factories().count(className) > 0;
}

QStringList ViewControllerRegistry::classNames() {
    QStringList names;
    for (const auto& [name, factory] : factories()) names.append(name);
    return names;
}
