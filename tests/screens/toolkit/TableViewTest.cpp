// SPDX-License-Identifier: Apache-2.0
// The sectioned table: what it asks its data source and when, what it shows, and taps.

#include "screens/toolkit/TableView.h"
#include "screens/toolkit/TableViewDataSource.h"
#include "screens/toolkit/TableViewModel.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include <vector>

namespace {

// Sections of given sizes; every cell names its position, so a wrong mapping shows.
class CountingSource : public TableViewDataSource, public TableViewDelegate {
public:
    // The number of entries is the number of sections, and each entry is the row count of that
    // section. The table notices a change only at the next reloadData().
    std::vector<int> sizes;
    QStringList titles;
    // Counts each request for a cell, which lets the tests see whether the table reads lazily and
    // keeps what it has read.
    int cellRequests = 0;
    std::vector<IndexPath> selected;

    int numberOfSections(TableView&) override { return static_cast<int>(sizes.size()); }
    // at() throws for a section that does not exist, so a wrong section number cannot pass
    // unnoticed.
    int numberOfRowsInSection(TableView&, int section) override { return sizes.at(section); }
    QString titleForHeaderInSection(TableView&, int section) override {
        // value() gives an empty string past the end of the list, so tests without headers can
        // leave `titles` empty.
        return titles.value(section);
    }
    TableViewCell* cellForRowAt(TableView& table, const IndexPath& at) override {
        ++cellRequests;
        TableViewCell* cell = table.dequeueReusableCell(QStringLiteral("clientCell"));
        EXPECT_EQ(cell->textLabel()->text(), "");  // dequeued cells come back empty
        cell->textLabel()->setText(QStringLiteral("%1/%2").arg(at.section).arg(at.row));
        if (at.row % 2 == 1)
            cell->detailTextLabel()->setText(QStringLiteral("detalle %1").arg(at.row));
        return cell;
    }
    void didSelectRowAt(TableView&, const IndexPath& at) override { selected.push_back(at); }
};

class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        table.resize(390, 700);
        table.setDataSource(&source);
        table.setDelegate(&source);
    }

    // Shows the table and lets it draw once, as on screen.
    void showAndPaint() {
        table.show();
        // grab() renders the table at once instead of waiting for a paint event, which makes it
        // ask for the cells in view.
        table.grab();
        QApplication::processEvents();
    }

    // Declared before the table, which is given its address, so the source is destroyed after the
    // table.
    CountingSource source;
    TableView table;
};

TEST_F(TableViewTest, SectionsWithTitlesGetAHeaderRowThoseWithoutDoNot) {
    source.sizes = {2, 0, 3};
    source.titles = {"P", "", "a"};
    table.reloadData();
    ASSERT_EQ(table.numberOfSections(), 3);
    EXPECT_EQ(table.headerTitle(0), "P");
    EXPECT_EQ(table.numberOfRowsInSection(2), 3);
    QAbstractItemModel* model = table.model();
    // Section 0 takes a header and two rows, section 1 has neither title nor rows and takes
    // nothing, and section 2 takes a header and three rows: 7 in all.
    ASSERT_EQ(model->rowCount(), 1 + 2 + 1 + 3);
    const struct {
        int modelRow;
        bool header;
        const char* text;
    } rows[] = {{0, true, "P"},    {1, false, "0/0"}, {2, false, "0/1"}, {3, true, "a"},
                {4, false, "2/0"}, {5, false, "2/1"}, {6, false, "2/2"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.modelRow);
        const QModelIndex index = model->index(row.modelRow, 0);
        EXPECT_EQ(index.data(TableViewModel::IsHeaderRole).toBool(), row.header);
        EXPECT_EQ(index.data().toString(), row.text);
    }
    EXPECT_EQ(model->index(2, 0).data(TableViewModel::DetailTextRole).toString(), "detalle 1");
    // Three model rows belong to section 0 and one to the header "a", so the first row of section
    // 2 is model row 4.
    EXPECT_EQ(table.modelRowFor({2, 0}), 4);
    // A header has no index path, and neither a row of an empty section nor one of a section past
    // the end has a model row.
    EXPECT_EQ(table.indexPathForModelRow(3), std::nullopt);
    EXPECT_EQ(table.modelRowFor({1, 0}), std::nullopt);
    EXPECT_EQ(table.modelRowFor({3, 0}), std::nullopt);
}

TEST_F(TableViewTest, LeadingEmptySectionsWithoutTitlesMapRowsToTheRightSection) {
    source.sizes = {0, 0, 2};
    table.reloadData();
    // All three sections start at model row 0, so picking the first one that starts there would
    // wrongly give section 0.
    EXPECT_EQ(table.indexPathForModelRow(0), (IndexPath{2, 0}));
    EXPECT_EQ(table.contentForRowAt({2, 1}).text, "2/1");
}

TEST_F(TableViewTest, NoSectionsShowNoRows) {
    table.reloadData();
    EXPECT_EQ(table.numberOfSections(), 0);
    EXPECT_EQ(table.model()->rowCount(), 0);
    source.sizes = {1};
    EXPECT_EQ(table.numberOfSections(), 0);  // nothing changes before reloadData
    table.reloadData();
    EXPECT_EQ(table.numberOfSections(), 1);
}

TEST_F(TableViewTest, TenThousandRowsAskOnlyForTheCellsOnScreen) {
    source.sizes = std::vector<int>(26, 400);  // 10,400 rows in 26 sections
    for (char c = 'A'; c <= 'Z'; ++c) source.titles.append(QString(QChar(c)));
    table.reloadData();
    showAndPaint();
    EXPECT_GT(source.cellRequests, 0);
    // The bound is loose on purpose, since the row height decides the exact number; it only has to
    // be far below 10,400.
    EXPECT_LT(source.cellRequests, 200);
    const int beforeScroll = source.cellRequests;
    // Jumps to the very last row. The rows skipped on the way must not be read, so the same bound
    // applies to the new requests.
    table.scrollToRow({25, 399});
    table.grab();
    EXPECT_LT(source.cellRequests - beforeScroll, 200);
    EXPECT_EQ(table.contentForRowAt({25, 399}).text, "25/399");
}

TEST_F(TableViewTest, ReloadDataForgetsCellsAlreadyRead) {
    source.sizes = {1};
    table.reloadData();
    EXPECT_EQ(table.contentForRowAt({0, 0}).text, "0/0");
    const int requests = source.cellRequests;
    EXPECT_EQ(table.contentForRowAt({0, 0}).text, "0/0");
    EXPECT_EQ(source.cellRequests, requests);  // read once until the next reload
    table.reloadData();
    // Called only for its request: after the reload the cell has to be read once more, hence
    // exactly one above the earlier count.
    table.contentForRowAt({0, 0});
    EXPECT_EQ(source.cellRequests, requests + 1);
}

TEST_F(TableViewTest, ATapOnARowTellsTheDelegateItsPositionAndHeadersAreNotRows) {
    source.sizes = {3, 500};
    source.titles = {"G", "P"};
    table.reloadData();
    showAndPaint();
    const struct { IndexPath at; } taps[] = {{{0, 0}}, {{0, 2}}, {{1, 0}}, {{1, 450}}};
    for (const auto& tap : taps) {
        // The click needs viewport coordinates, so the row is scrolled into view before its
        // rectangle is asked for; row 450 of section 1 would otherwise lie far below the visible
        // part.
        table.scrollToRow(tap.at);
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.rectForRow(tap.at).center());
    }
    ASSERT_EQ(source.selected.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(source.selected[i], taps[i].at);
    // The taps left the table scrolled far down, and the first header has to be in view again to
    // be clicked.
    table.scrollToTop();
    const QRect header = table.visualRect(table.model()->index(0, 0));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, header.center());
    // Still four: the click on the header did not reach the delegate.
    EXPECT_EQ(source.selected.size(), 4u);
}

TEST_F(TableViewTest, TheEmptyTextShowsExactlyWhileThereIsATextAndNoRow) {
    QLabel* label = table.emptyTextLabel();
    showAndPaint();
    table.reloadData();
    EXPECT_FALSE(label->isVisibleTo(&table)) << "no text set";

    table.setEmptyText(QStringLiteral("Todavía no hay abonados"));
    table.reloadData();
    EXPECT_TRUE(label->isVisibleTo(&table));
    EXPECT_EQ(label->text(), "Todavía no hay abonados");

    source.sizes = {0, 0};  // sections without rows are still no rows
    table.reloadData();
    EXPECT_TRUE(label->isVisibleTo(&table));

    source.sizes = {1};
    table.reloadData();
    EXPECT_FALSE(label->isVisibleTo(&table));

    source.sizes = {};
    table.reloadData();
    EXPECT_TRUE(label->isVisibleTo(&table)) << "the text stays until set again";
    // Clearing the text hides the label at once, without a reloadData().
    table.setEmptyText(QString());
    EXPECT_FALSE(label->isVisibleTo(&table));
}

}  // namespace
