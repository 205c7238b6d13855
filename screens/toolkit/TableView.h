// SPDX-License-Identifier: Apache-2.0
#pragma once
// A sectioned table driven by its data source, drawn by a list view over a flat item model: one
// header row per section that has a title, then the section's rows. Counts and headers are read on
// reloadData(); a cell is asked for only when its row is drawn or read, so 10,000 rows cost no
// more than the rows on screen. Cells show their main text, and the detail text under it when
// there is one. With the keyboard the table is one Tab stop: the arrows move between its cells
// (headers are passed over) and Return or Enter opens the current one, as a tap does.

#include "screens/toolkit/IndexPath.h"
#include "screens/toolkit/TableViewCell.h"

#include <QHash>
#include <QString>
#include <QTreeView>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class TableViewDataSource;
class TableViewDelegate;
class TableViewModel;

struct TableViewCellContent {
    QString text;
    QString detailText;
};

class TableView : public QTreeView {
    Q_OBJECT
    // The height of every cell row; a row's height never depends on its content, so laying out
    // and scrolling never read a cell.
    Q_PROPERTY(int rowHeight READ rowHeight WRITE setRowHeight)

public:
    explicit TableView(QWidget* parent = nullptr);
    ~TableView() override;
    Q_DISABLE_COPY(TableView)

    // Neither is owned; both must outlive the table or be cleared first.
    void setDataSource(TableViewDataSource* dataSource);
    void setDelegate(TableViewDelegate* delegate);
    TableViewDataSource* dataSource() const { return dataSource_; }
    TableViewDelegate* delegate() const { return delegate_; }

    int rowHeight() const { return rowHeight_; }
    void setRowHeight(int height);

    // Reads the counts and headers anew and forgets every cell read so far. The current row (the
    // keyboard's) stays at its index path while the table still has it.
    void reloadData();

    // The text shown in place of the rows while the table has none, such as "Todavía no hay
    // abonados"; empty for no text. It stays until it is set again.
    void setEmptyText(const QString& text);
    QString emptyText() const { return emptyText_; }
    // The label showing it, visible exactly while there is a text and no row.
    QLabel* emptyTextLabel() const { return emptyLabel_; }

    // An empty cell for the given identifier, to be filled and returned from cellForRowAt.
    TableViewCell* dequeueReusableCell(const QString& identifier);

    // The shape and content as of the last reloadData().
    int numberOfSections() const;
    int numberOfRowsInSection(int section) const;
    QString headerTitle(int section) const;
    // Asks the data source for the cell (or reuses the one already read); empty outside the table.
    TableViewCellContent contentForRowAt(const IndexPath& indexPath);

    // The model row showing a cell, and back; nullopt for header rows and outside the table.
    std::optional<int> modelRowFor(const IndexPath& indexPath) const;
    std::optional<IndexPath> indexPathForModelRow(int modelRow) const;
    // Brings the row into view (scrolled to, not selected).
    void scrollToRow(const IndexPath& indexPath);
    QRect rectForRow(const IndexPath& indexPath) const;

    // What a tap on the row does: makes it the current row and runs the delegate's
    // didSelectRowAt. Nothing outside the cells.
    void activateRow(const IndexPath& indexPath);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    friend class TableViewModel;
    struct Section {
        QString title;
        int rows = 0;
        int firstModelRow = 0;  // the header row when there is a title, else the first cell's row
    };
    int modelRowCount() const { return modelRowCount_; }
    bool isHeaderRow(int modelRow) const;
    int sectionOfModelRow(int modelRow) const;
    const TableViewCellContent& cachedContent(const IndexPath& indexPath, int modelRow);
    void rowClicked(const QModelIndex& index);
    void showEmptyText();

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    TableViewModel* model_ = nullptr;
    std::vector<Section> sections_;
    int modelRowCount_ = 0;
    int rowHeight_ = 58;
    std::map<QString, std::unique_ptr<TableViewCell>> reusableCells_;
    QHash<int, TableViewCellContent> contentCache_;
    QString emptyText_;
    QLabel* emptyLabel_;
};
