#pragma once
// Loads a Qt Designer .ui layout, creating the toolkit's own widgets (TableView, PickerView,
// SegmentedControl, Stepper, Switch, DatePicker, ActivityIndicator) by their class names.

#include <QString>
#include <QUiLoader>

class LayoutLoader : public QUiLoader {
    Q_OBJECT

public:
    using QUiLoader::QUiLoader;

    QWidget* createWidget(const QString& className, QWidget* parent = nullptr,
                          const QString& name = QString()) override;

    // The layout's top widget as a child of parent; nullptr with the reason in error otherwise.
    static QWidget* loadLayout(const QString& path, QWidget* parent, QString* error);
};
