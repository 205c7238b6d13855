// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/PickerView.h"

#include "screens/toolkit/PickerViewDataSource.h"

#include <QStringListModel>
#include <QStyle>

#include <algorithm>

namespace {
constexpr int kVisibleRows = 5;
}

PickerView::PickerView(QWidget* parent) : QListView(parent), model_(new QStringListModel(this)) {
    setModel(model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    // One Tab stop; the arrows move the selection.
    setFocusPolicy(Qt::StrongFocus);
}

void PickerView::setDataSource(PickerViewDataSource* dataSource) {
    dataSource_ = dataSource;
    reloadAllComponents();
}

void PickerView::setDelegate(PickerViewDelegate* delegate) {
    delegate_ = delegate;
    reloadAllComponents();
}

void PickerView::reloadAllComponents() {
    const int previous = selectedRowInComponent(0);
    QStringList titles;
    if (dataSource_ && delegate_ && dataSource_->numberOfComponents(*this) > 0) {
        const int rows = dataSource_->numberOfRowsInComponent(*this, 0);
        titles.reserve(rows);
        for (int row = 0; row < rows; ++row) titles.append(delegate_->titleForRow(*this, row, 0));
    }
    model_->setStringList(titles);
    // A row the user (or the screen) chose stays chosen, within the rows there are; a reload
    // never chooses one by itself.
    if (!titles.isEmpty() && previous >= 0)
        selectRow(std::min(previous, static_cast<int>(titles.size()) - 1), 0, false);
    updateGeometry();
}

int PickerView::numberOfRowsInComponent(int component) const {
    return component == 0 ? model_->rowCount() : 0;
}

int PickerView::selectedRowInComponent(int component) const {
    if (component != 0) return -1;
    const QModelIndexList selected = selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void PickerView::selectRow(int row, int component, bool) {
    if (component != 0 || row < 0 || row >= model_->rowCount()) return;
    const QModelIndex index = model_->index(row);
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    setCurrentIndex(index);
    scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void PickerView::setRowsWrap(bool wrap) {
    setWordWrap(wrap);
    setUniformItemSizes(!wrap);
    setTextElideMode(wrap ? Qt::ElideNone : Qt::ElideRight);
    setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setResizeMode(wrap ? QListView::Adjust : QListView::Fixed);
    // A wrapped row is measured at the viewport's width, so its inset is the viewport's margin
    // and not the item's padding, which the measure does not see.
    setProperty("rowsWrap", wrap);
    setViewportMargins(wrap ? 10 : 0, 0, wrap ? 10 : 0, 0);
    style()->unpolish(this);
    style()->polish(this);
    updateGeometry();
}

QSize PickerView::sizeHint() const {
    // Room for up to five rows (at least three), like a picker wheel.
    const int rows = std::clamp(model_->rowCount(), 3, kVisibleRows);
    // The first row's height stands for all, as the item sizes are uniform. An empty picker has no
    // row to measure and goes by the font.
    const int rowHeight = model_->rowCount() > 0 ? sizeHintForRow(0) : fontMetrics().height() + 10;
    return {240, rows * rowHeight + 2 * frameWidth() + 6};
}

QSize PickerView::minimumSizeHint() const { return sizeHint(); }

void PickerView::showEvent(QShowEvent* event) {
    reloadAllComponents();
    QListView::showEvent(event);
}
