// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/ItemViewAccessible.h"

#include "screens/toolkit/NavigationItem.h"
#include "screens/toolkit/TableView.h"
#include "screens/toolkit/TableViewModel.h"
#include "screens/toolkit/ViewController.h"

#include <QLabel>

// Builds a screen reader's list from an item view, making a row object on first request and
// keeping its accessibility id under its row number. Rows hold only the view and that number and
// read the model afresh at each call, so changed data needs no update here. Changes that can shift
// the numbers drop all the row objects, and later requests make new ones. The model is connected
// once, at construction.
ItemViewAccessible::ItemViewAccessible(QAbstractItemView* view)
    : QAccessibleWidget(view, QAccessible::List) {
    QAbstractItemModel* model = view->model();
    if (!model) return;
    const auto forget = [this] { forgetRows(); };
    connections_ = {
        QObject::connect(model, &QAbstractItemModel::modelReset, view, forget),
        QObject::connect(model, &QAbstractItemModel::layoutChanged, view, forget),
        QObject::connect(model, &QAbstractItemModel::rowsInserted, view, forget),
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, view, forget),
    };
}

ItemViewAccessible::~ItemViewAccessible() {
    // The lambdas capture this object but the connections belong to the view, which may outlive
    // it, so they must be cut here.
    for (const QMetaObject::Connection& connection : connections_) QObject::disconnect(connection);
    forgetRows();
}

QAbstractItemView* ItemViewAccessible::view() const {
    return static_cast<QAbstractItemView*>(widget());
}

void ItemViewAccessible::forgetRows() {
    // The table is emptied before the deletions, so a lookup made while they run finds no id about
    // to vanish.
    const QHash<int, QAccessible::Id> rows = std::exchange(rows_, {});
    for (const QAccessible::Id id : rows) QAccessible::deleteAccessibleInterface(id);
}

QWidget* ItemViewAccessible::shownEmptyText() const {
    auto* table = qobject_cast<TableView*>(view());
    QLabel* label = table ? table->emptyTextLabel() : nullptr;
    return label && label->isVisibleTo(table) ? label : nullptr;
}

QString ItemViewAccessible::text(QAccessible::Text t) const {
    QString own = QAccessibleWidget::text(t);
    // A name or description set on the widget wins over the ones derived below.
    if (!own.isEmpty() || !qobject_cast<TableView*>(view())) return own;
    if (t == QAccessible::Description && shownEmptyText())
        return static_cast<TableView*>(view())->emptyText();
    if (t != QAccessible::Name) return own;
    // The nearest enclosing screen gives the title; outside any screen the name stays empty.
    for (QWidget* up = view()->parentWidget(); up; up = up->parentWidget()) {
        if (auto* screen = qobject_cast<ViewController*>(up))
            return screen->navigationItem()->title();
    }
    return own;
}

int ItemViewAccessible::childCount() const {
    const int rows = view()->model() ? view()->model()->rowCount() : 0;
    // With no rows, the visible label counts as one child, matching what child and indexOfChild
    // answer for index 0.
    return rows == 0 && shownEmptyText() ? 1 : rows;
}

QAccessibleInterface* ItemViewAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    if (QWidget* empty = shownEmptyText()) return QAccessible::queryAccessibleInterface(empty);
    // The same object must come back for the same row, since indexOfChild recognises rows by
    // pointer.
    if (const auto found = rows_.constFind(index); found != rows_.constEnd())
        return QAccessible::accessibleInterface(*found);
    auto* row = new ItemRowAccessible(view(), index);
    // Registering hands the row to Qt's accessibility cache, which is why forgetRows deletes it by
    // id and not with delete.
    rows_.insert(index, QAccessible::registerAccessibleInterface(row));
    return row;
}

int ItemViewAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (QWidget* empty = shownEmptyText(); empty && child && child->object() == empty) return 0;
    for (auto it = rows_.constBegin(); it != rows_.constEnd(); ++it) {
        // Only rows already handed out by child can be found; others give -1.
        if (QAccessible::accessibleInterface(it.value()) == child) return it.key();
    }
    return -1;
}

QAccessibleInterface* ItemViewAccessible::childAt(int x, int y) const {
    // indexAt expects viewport coordinates, while a screen reader asks in global ones.
    const QPoint local = view()->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = view()->indexAt(local);
    return index.isValid() ? child(index.row()) : nullptr;
}

QAccessibleInterface* ItemViewAccessible::focusChild() const {
    if (!view()->hasFocus() || !view()->currentIndex().isValid()) return nullptr;
    return child(view()->currentIndex().row());
}

ItemRowAccessible::ItemRowAccessible(QAbstractItemView* view, int row) : view_(view), row_(row) {}

QModelIndex ItemRowAccessible::index() const {
    // Looked up anew each time, as a stored QModelIndex would go stale. A destroyed view, a
    // missing model or a row past the end gives an invalid index, which isValid reports.
    return view_ && view_->model() ? view_->model()->index(row_, 0) : QModelIndex();
}

bool ItemRowAccessible::isHeader() const {
    return index().data(TableViewModel::IsHeaderRole).toBool();
}

bool ItemRowAccessible::isValid() const { return index().isValid(); }

QWindow* ItemRowAccessible::window() const {
    return view_ ? view_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* ItemRowAccessible::parent() const {
    return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
}

QString ItemRowAccessible::text(QAccessible::Text t) const {
    switch (t) {
        case QAccessible::Name: return index().data(Qt::DisplayRole).toString();
        case QAccessible::Description:
            return isHeader() ? QString() : index().data(TableViewModel::DetailTextRole).toString();
        default: return {};
    }
}

QRect ItemRowAccessible::rect() const {
    if (!view_) return {};
    const QRect local = view_->visualRect(index());
    return QRect(view_->viewport()->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role ItemRowAccessible::role() const {
    return isHeader() ? QAccessible::Heading : QAccessible::ListItem;
}

QAccessible::State ItemRowAccessible::state() const {
    QAccessible::State state;
    if (!view_) {
        state.invalid = true;
        return state;
    }
    const QModelIndex row = index();
    const QRect shown = view_->visualRect(row);
    // A row scrolled out of the viewport counts as invisible too: in a viewport 300 pixels high, a
    // row starting at 320 does not intersect it.
    if (!view_->isVisible() || !shown.intersects(view_->viewport()->rect())) {
        state.invisible = true;
        state.offscreen = true;
    }
    // Headers stop here, so they are never reported as selectable, focusable or focused.
    if (isHeader()) return state;
    state.selectable = true;
    state.focusable = view_->focusPolicy() != Qt::NoFocus;
    state.focused = view_->hasFocus() && view_->currentIndex() == row;
    // The row the keyboard is on is the one chosen, as a reader says it.
    state.selected =
        state.focused || (view_->selectionModel() && view_->selectionModel()->isSelected(row));
    return state;
}

void* ItemRowAccessible::interface_cast(QAccessible::InterfaceType type) {
    // Headers offer no action interface, in line with actionNames and doAction.
    if (type == QAccessible::ActionInterface && !isHeader())
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList ItemRowAccessible::actionNames() const {
    if (isHeader()) return {};
    return {QAccessibleActionInterface::pressAction()};
}

void ItemRowAccessible::doAction(const QString& actionName) {
    if (actionName != QAccessibleActionInterface::pressAction() || !view_ || isHeader()) return;
    // A table opens the row as a tap does; a picker selects it.
    if (auto* table = qobject_cast<TableView*>(view_.data())) {
        // Headers occupy model rows as well, so the model row has to be translated into section
        // and row; when there is no such position, nothing is opened.
        if (const auto indexPath = table->indexPathForModelRow(row_))
            table->activateRow(*indexPath);
    } else {
        view_->setCurrentIndex(index());
    }
}
