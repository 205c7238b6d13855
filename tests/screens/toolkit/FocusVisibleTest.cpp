// SPDX-License-Identifier: Apache-2.0
// Where the keyboard's focus is, the eye sees it: the switch draws a ring, the table's current row
// a frame of at least 3:1 contrast against the row and the rows around it, and a control reached
// with Tab inside a scroll area is scrolled into view.

#include "screens/toolkit/Switch.h"
#include "screens/toolkit/TableView.h"
#include "screens/toolkit/TableViewDataSource.h"
#include "screens/toolkit/ViewController.h"
#include "screens/toolkit/Window.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The relative luminance of a colour and the contrast of two, as WCAG defines them.
double luminance(const QColor& color) {
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The highest contrast any pixel of the rectangle has against `against`.
double strongestContrast(const QImage& image, const QRect& area, const QColor& against) {
    double strongest = 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            strongest = std::max(strongest, contrast(image.pixelColor(x, y), against));
    }
    return strongest;
}

class FocusVisibleTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(390, 500);
        window.show();
        window.activateWindow();
        QApplication::processEvents();
    }
    QWidget window;
};

TEST_F(FocusVisibleTest, TheSwitchDrawsARingWhileItHasTheFocus) {
    auto* field = new QLineEdit(&window);
    auto* control = new Switch(&window);
    control->move(20, 60);
    control->resize(control->sizeHint());
    control->show();
    field->setFocus();
    const QImage without = control->grab().toImage();
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_TRUE(control->hasFocus());
    const QImage with = control->grab().toImage();
    EXPECT_NE(with, without);
    // The ring, in the corner the track leaves free, stands out from the screen's background.
    const QColor background(0xf2, 0xf2, 0xf7);
    EXPECT_GE(strongestContrast(with, QRect(0, with.height() / 2 - 2, 3, 4), background), 3.0);
    EXPECT_LT(strongestContrast(without, QRect(0, without.height() / 2 - 2, 3, 4), background),
              1.5);
}

class ThreeClients : public TableViewDataSource {
public:
    int numberOfSections(TableView&) override { return 1; }
    int numberOfRowsInSection(TableView&, int) override { return 3; }
    TableViewCell* cellForRowAt(TableView& table, const IndexPath& at) override {
        TableViewCell* cell = table.dequeueReusableCell(QStringLiteral("clientCell"));
        cell->textLabel()->setText(QStringList{"García, Lucía", "Gómez, Ana", "Ruiz, Eva"}[at.row]);
        return cell;
    }
};

TEST_F(FocusVisibleTest, TheCurrentRowIsFramedAtLeastThreeToOneAgainstItsNeighbours) {
    ThreeClients clients;
    auto* table = new TableView(&window);
    table->setDataSource(&clients);
    table->reloadData();
    table->resize(390, 300);
    table->show();
    table->setFocus(Qt::TabFocusReason);
    QTest::keyClick(table, Qt::Key_Down);  // the second row
    ASSERT_TRUE(table->hasFocus());
    const QImage drawn = table->viewport()->grab().toImage();
    const qreal scale = drawn.devicePixelRatio();
    const QRect row = table->rectForRow({0, 1});
    const QRect shown(row.topLeft() * scale, row.size() * scale);
    // Inside the row, away from its frame and text: the row's own tint.
    const QColor tint = drawn.pixelColor(shown.right() - 8, shown.center().y());
    const QColor neighbour = drawn.pixelColor(shown.right() - 8, shown.top() - 8);
    const QRect frameEdge(shown.right() - 12, shown.top(), 4, 3);
    EXPECT_GE(strongestContrast(drawn, frameEdge, tint), 3.0);
    EXPECT_GE(strongestContrast(drawn, frameEdge, neighbour), 3.0);
}

TEST(FocusScrollTest, AFieldReachedWithTabInAScrollAreaIsScrolledIntoView) {
    Window window;
    auto* area = new QScrollArea(&window);
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(true);
    auto* form = new QWidget;
    auto* layout = new QVBoxLayout(form);
    QList<QLineEdit*> fields;
    for (int i = 0; i < 30; ++i) {
        fields << new QLineEdit(form);
        layout->addWidget(fields.back());
    }
    area->setWidget(form);
    window.layout()->addWidget(area);
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    fields.front()->setFocus(Qt::TabFocusReason);

    const auto inView = [&](QLineEdit* field) {
        const QRect at(field->mapTo(area->viewport(), QPoint(0, 0)), field->size());
        return area->viewport()->rect().contains(at);
    };
    ASSERT_TRUE(inView(fields.front()));
    ASSERT_FALSE(inView(fields.back()));
    for (int i = 1; i < fields.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(fields[i]->hasFocus());
        EXPECT_TRUE(inView(fields[i])) << i;
    }
    EXPECT_GT(area->verticalScrollBar()->value(), 0);
    for (qsizetype i = fields.size() - 2; i >= 0; --i) {  // and back up with Shift+Tab
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        ASSERT_TRUE(fields[i]->hasFocus());
        EXPECT_TRUE(inView(fields[i])) << i;
    }
}

}  // namespace
