// SPDX-License-Identifier: Apache-2.0
#pragma once
// The screens' Qt Designer layouts, compiled by uic when the program is built. Each .ui file
// registers itself under the resource path its storyboard names (":/layouts/Login.ui"); building
// one creates its widgets, the toolkit's own (TableView, PickerView, ...) included, with no
// layout read or parsed at run time and no Designer plugin loaded. The CMake function
// centro_compile_layouts (cmake/CentroLayouts.cmake) compiles a folder's .ui files into a target.

#include <QString>

#include <functional>

class QWidget;

class CompiledLayouts {
public:
    using Builder = std::function<QWidget*(QWidget* parent)>;

    // Whether a layout is registered under this path.
    static bool contains(const QString& path);
    // The layout's top widget as a child of parent; nullptr with the reason in error otherwise.
    static QWidget* build(const QString& path, QWidget* parent, QString* error);

    // Registers a layout from a static initialiser (generated for each .ui file).
    struct Registration {
        Registration(const QString& path, Builder builder);
    };
};
