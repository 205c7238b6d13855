/*
 * Reads a .ui file at run time through QUiLoader, which calls createWidget for the widgets in it;
 * class names found in a fixed table are built here and the rest go to Qt's own loader. A failure
 * to open or to load comes back as nullptr with a text naming the layout.
 */
#include "screens/toolkit/LayoutLoader.h"

#include "screens/toolkit/ActivityIndicator.h"
#include "screens/toolkit/DatePicker.h"
#include "screens/toolkit/PickerView.h"
#include "screens/toolkit/SegmentedControl.h"
#include "screens/toolkit/Stepper.h"
#include "screens/toolkit/Switch.h"
#include "screens/toolkit/TableView.h"

#include <QFile>

#include <functional>
#include <map>

namespace {
// Gives the toolkit classes one common function signature, so their constructors can sit in one
// table.
template <class W>
QWidget* make(QWidget* parent) {
    return new W(parent);
}

const std::map<QString, std::function<QWidget*(QWidget*)>>& toolkitWidgets() {
    static const std::map<QString, std::function<QWidget*(QWidget*)>> widgets = {
        {QStringLiteral("ActivityIndicator"), make<ActivityIndicator>},
        {QStringLiteral("DatePicker"), make<DatePicker>},
        {QStringLiteral("PickerView"), make<PickerView>},
        {QStringLiteral("SegmentedControl"), make<SegmentedControl>},
        {QStringLiteral("Stepper"), make<Stepper>},
        {QStringLiteral("Switch"), make<Switch>},
        {QStringLiteral("TableView"), make<TableView>},
    };
    return widgets;
}
}  // namespace

QWidget* LayoutLoader::createWidget(const QString& className, QWidget* parent,
                                    const QString& name) {
    const auto found = toolkitWidgets().find(className);
    if (found == toolkitWidgets().end()) return QUiLoader::createWidget(className, parent, name);
    QWidget* widget = found->second(parent);
    // The toolkit constructors are given just a parent, so the layout's name has to be set here;
    // lookups by object name would miss the widget otherwise.
    widget->setObjectName(name);
    return widget;
}

QWidget* LayoutLoader::loadLayout(const QString& path, QWidget* parent, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("layout %1 cannot be read").arg(path);
        return nullptr;
    }
    LayoutLoader loader;
    QWidget* widget = loader.load(&file, parent);
    if (!widget && error) *error = QStringLiteral("layout %1: %2").arg(path, loader.errorString());
    return widget;
}
