// SPDX-License-Identifier: Apache-2.0
#pragma once
// Controller classes by name, so a storyboard can create the screens it names. Each screen's .cpp
// registers its class with REGISTER_VIEW_CONTROLLER(ClassName).

#include <QString>
#include <QStringList>

#include <functional>

class ViewController;

class ViewControllerRegistry {
public:
    using Factory = std::function<ViewController*()>;

    static bool add(const QString& className, Factory factory);
    // nullptr for an unknown class.
    static ViewController* create(const QString& className);
    static bool contains(const QString& className);
    static QStringList classNames();
};

// NOLINTBEGIN(bugprone-macro-parentheses): ClassName names a class, it is no expression.
#define REGISTER_VIEW_CONTROLLER(ClassName)                                                    \
    namespace {                                                                                \
    [[maybe_unused]] const bool registered##ClassName =                                        \
        ViewControllerRegistry::add(QStringLiteral(#ClassName), [] { return new ClassName; }); \
    }
// NOLINTEND(bugprone-macro-parentheses)
