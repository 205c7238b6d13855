// SPDX-License-Identifier: Apache-2.0
#pragma once
// A table view or picker view as a screen reader sees it: a list with one child per row of its
// model. A row is named by its main text and described by its detail text (a table cell's
// subtitle); a table's section header is a heading, not a row. A row has the focus only while the
// view has it and the row is the current one, and is then selected too. Rows are created when
// asked for and forgotten when the view's rows change. A table without a name of its own is named
// by its screen's title; while it shows a text in place of rows (nothing to list, or a load that
// failed) that text is its description and its one child.

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

class ItemViewAccessible : public QAccessibleWidget {
public:
    explicit ItemViewAccessible(QAbstractItemView* view);
    ~ItemViewAccessible() override;
    Q_DISABLE_COPY(ItemViewAccessible)

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    QString text(QAccessible::Text t) const override;

private:
    QAbstractItemView* view() const;
    // The label shown in place of the rows, while it shows.
    QWidget* shownEmptyText() const;
    void forgetRows();

    mutable QHash<int, QAccessible::Id> rows_;
    QList<QMetaObject::Connection> connections_;
};

// One row of an item view's model.
class ItemRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ItemRowAccessible(QAbstractItemView* view, int row);

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QModelIndex index() const;
    bool isHeader() const;

    QPointer<QAbstractItemView> view_;
    int row_;
};
