// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/Switch.h"

#include <QPainter>

// Draws a checkable button as a track with a round knob and leaves state, clicks and keys to
// QAbstractButton. paintEvent() works from the widget's rectangle and its checked, focused and
// enabled flags, so there is no drawing state to keep in step.
Switch::Switch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// The second argument has no effect. As setChecked() does, this emits toggled() when the state
// changes, but not clicked().
void Switch::setOn(bool on, bool) { setChecked(on); }

void Switch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Room for the focus ring around the track.
    const QRectF track = QRectF(rect()).adjusted(3, 3, -3, -3);
    const double radius = track.height() / 2;
    if (hasFocus()) {
        painter.setPen(QPen(QColor(0x00, 0x60, 0xdf), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius + 2, radius + 2);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? QColor(0x34, 0xc7, 0x59) : QColor(0xe5, 0xe5, 0xea));
    if (!isEnabled()) painter.setOpacity(0.5);
    painter.drawRoundedRect(track, radius, radius);
    const double knob = track.height() - 4;
    // At 55 by 35 the track spans x from 3 to 52 and the knob is 25 wide, so it starts at 5 when
    // off and at 25 when on.
    const double x = isChecked() ? track.right() - knob - 2 : track.left() + 2;
    painter.setBrush(Qt::white);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}
