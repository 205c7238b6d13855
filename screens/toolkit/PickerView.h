// SPDX-License-Identifier: Apache-2.0
#pragma once
// A one-column picker: a short list of rows asked from the data source and delegate, none of them
// selected until the user or the screen chooses one. The rows are read again whenever the picker is
// shown and on reloadAllComponents().

#include <QListView>

class PickerViewDataSource;
class PickerViewDelegate;
class QStringListModel;

class PickerView : public QListView {
    Q_OBJECT

public:
    explicit PickerView(QWidget* parent = nullptr);

    // Neither is owned.
    void setDataSource(PickerViewDataSource* dataSource);
    void setDelegate(PickerViewDelegate* delegate);

    void reloadAllComponents();
    int numberOfRowsInComponent(int component) const;
    // -1 when the column has no rows.
    int selectedRowInComponent(int component) const;
    void selectRow(int row, int component, bool animated);
    // Rows whose titles are sentences: each row wraps to the picker's width instead of being
    // cut. Off by default, where rows are names and a list may hold thousands of them.
    void setRowsWrap(bool wrap);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    PickerViewDataSource* dataSource_ = nullptr;
    PickerViewDelegate* delegate_ = nullptr;
    QStringListModel* model_;
};
