// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/ActivityIndicator.h"

#include <QAccessible>
#include <QPainter>

#include <algorithm>

namespace {
constexpr int kSpokes = 12;

void announceBusy(ActivityIndicator* indicator) {
    QAccessible::State changed;
    // In a state change event the flags mean what changed, not the new value. The new value is
    // read from isAnimating(), so animating_ must be set before this is called.
    changed.busy = true;
    QAccessibleStateChangeEvent event(indicator, changed);
    QAccessible::updateAccessibility(&event);
}
}  // namespace

ActivityIndicator::ActivityIndicator(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
    timer_.setInterval(80);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // Twelve steps of 80 ms make one turn in about a second.
        phase_ = (phase_ + 1) % kSpokes;
        update();
    });
    setAccessibleName(QStringLiteral("Cargando"));
    hide();
}

void ActivityIndicator::startAnimating() {
    const bool changed = !animating_;
    animating_ = true;
    timer_.start();
    show();
    if (changed) announceBusy(this);
}

void ActivityIndicator::stopAnimating() {
    const bool changed = animating_;
    animating_ = false;
    timer_.stop();
    hide();
    if (changed) announceBusy(this);
}

void ActivityIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    QPen pen(QColor(0x8e, 0x8e, 0x93));
    pen.setWidthF(side / 10.0);
    pen.setCapStyle(Qt::RoundCap);
    for (int i = 0; i < kSpokes; ++i) {
        QColor color = pen.color();
        // Opacity runs from 0.15 to 1.0 over the twelve spokes. With phase_ 0, spoke 0 gives 0 /
        // 11 and is faintest, and spoke 11 gives 11 / 11 and is opaque; with phase_ 1 the opaque
        // one is spoke 0, so the bright end moves clockwise. Adding kSpokes keeps the remainder
        // from going negative when phase_ is above i.
        color.setAlphaF(0.15F + 0.85F * static_cast<float>((i - phase_ + kSpokes) % kSpokes) /
                                    (kSpokes - 1.0F));
        pen.setColor(color);
        painter.setPen(pen);
        painter.drawLine(QPointF(0, side * 0.22), QPointF(0, side * 0.45));
        painter.rotate(360.0 / kSpokes);
    }
}
