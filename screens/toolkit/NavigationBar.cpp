// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/NavigationBar.h"

#include "screens/toolkit/NavigationItem.h"
#include "screens/toolkit/ViewController.h"

#include <QAccessible>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace {
constexpr int kBarHeight = 52;
constexpr int kInset = 8;
}  // namespace

NavigationBar::NavigationBar(QWidget* parent)
    : QWidget(parent),
      back_(new QPushButton(QStringLiteral("‹ Atrás"), this)),
      left_(new QPushButton(this)),
      right_(new QPushButton(this)),
      title_(new QLabel(this)) {
    setObjectName(QStringLiteral("navigationBar"));
    back_->setObjectName(QStringLiteral("backButton"));
    back_->setAccessibleName(QStringLiteral("Atrás"));  // without the arrow drawn before it
    left_->setObjectName(QStringLiteral("leftBarButton"));
    right_->setObjectName(QStringLiteral("rightBarButton"));
    title_->setObjectName(QStringLiteral("navigationTitle"));
    title_->setAlignment(Qt::AlignCenter);
    for (QPushButton* button : {back_, left_, right_}) {
        button->setFlat(true);
        // Reached with Tab; a click leaves the focus where it was (in a field being edited).
        button->setFocusPolicy(Qt::TabFocus);
        button->setProperty("barButton", true);
        button->hide();
    }
    connect(back_, &QPushButton::clicked, this, &NavigationBar::backTapped);
    connect(left_, &QPushButton::clicked, this, [this] {
        if (!item_ || !item_->leftBarButtonItem()) return;
        const BarButtonItem left = *item_->leftBarButtonItem();
        // Leaving a form with changes asks first.
        if (auto* screen = qobject_cast<ViewController*>(item_->parent())) {
            screen->leaveDiscardingChanges([left] { left.trigger(); });
        } else {
            left.trigger();
        }
    });
    connect(right_, &QPushButton::clicked, this, [this] {
        if (item_ && item_->rightBarButtonItem()) item_->rightBarButtonItem()->trigger();
    });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void NavigationBar::showItem(NavigationItem* item, bool canGoBack) {
    // Without this, an item no longer shown would still refresh the bar, and showing the same item
    // twice would connect it twice.
    disconnect(itemConnection_);
    item_ = item;
    canGoBack_ = canGoBack;
    if (item_)
        itemConnection_ = connect(item_, &NavigationItem::changed, this, &NavigationBar::refresh);
    refresh();
}

QSize NavigationBar::sizeHint() const { return {390, kBarHeight}; }

namespace {

// A bar button shows another title (Qt tells a screen reader of the new name); one that keeps the
// focus meanwhile is read out again as the focus.
void retitle(QPushButton* button, const QString& title) {
    if (button->text() == title) return;
    button->setText(title);
    if (!button->hasFocus()) return;
    QAccessibleEvent event(button, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

}  // namespace

void NavigationBar::refresh() {
    const bool hasLeft = item_ && item_->leftBarButtonItem();
    const bool hasRight = item_ && item_->rightBarButtonItem();
    const QString title = item_ ? item_->title() : QString();
    if (title != fullTitle_) {
        fullTitle_ = title;
        // The window is named by the screen's title.
        QAccessibleEvent event(window(), QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    left_->setVisible(hasLeft);
    if (hasLeft) retitle(left_, item_->leftBarButtonItem()->title());
    right_->setVisible(hasRight);
    if (hasRight) {
        retitle(right_, item_->rightBarButtonItem()->title());
        right_->setProperty("doneStyle",
                            item_->rightBarButtonItem()->style() == BarButtonItem::Style::done);
    }
    back_->setVisible(canGoBack_ && !hasLeft && item_ && !item_->hidesBackButton());
    layoutContent();
}

void NavigationBar::layoutContent() {
    const int h = height();
    int leftWidth = 0;
    for (QPushButton* button : {back_, left_}) {
        if (!button->isVisibleTo(this)) continue;
        const int w = button->sizeHint().width();
        button->setGeometry(kInset, 0, w, h);
        leftWidth = std::max(leftWidth, w);
    }
    int rightWidth = 0;
    if (right_->isVisibleTo(this)) {
        rightWidth = right_->sizeHint().width();
        right_->setGeometry(width() - kInset - rightWidth, 0, rightWidth, h);
    }
    // The title stays centred on the bar, within what the buttons leave free; one too long for
    // that takes all the room between the buttons before it is cut.
    const int side = kInset + std::max(leftWidth, rightWidth) + kInset;
    int titleLeft = side;
    int titleWidth = std::max(0, width() - 2 * side);
    if (title_->fontMetrics().horizontalAdvance(fullTitle_) > titleWidth) {
        titleLeft = kInset + leftWidth + (leftWidth ? kInset : 0);
        const int titleRight = width() - kInset - rightWidth - (rightWidth ? kInset : 0);
        titleWidth = std::max(0, titleRight - titleLeft);
    }
    title_->setGeometry(titleLeft, 0, titleWidth, h);
    title_->setText(title_->fontMetrics().elidedText(fullTitle_, Qt::ElideRight, titleWidth));
}

void NavigationBar::resizeEvent(QResizeEvent*) { layoutContent(); }

void NavigationBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xf9, 0xf9, 0xfb));
    painter.setPen(QColor(0xc6, 0xc6, 0xc8));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}
