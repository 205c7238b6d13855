// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/Stepper.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>

#include <algorithm>
#include <utility>

// Holds one number between two bounds and lets button taps and keys move it by the step. Both
// inputs go through stepBy(), which moves the value with setValue() and then tells screen readers
// and listeners about a change; setValue() alone tells nobody. A new bound runs the current value
// through setValue() again, so value and button states follow the bounds.
Stepper::Stepper(QWidget* parent)
    : QWidget(parent), minus_(new QToolButton(this)), plus_(new QToolButton(this)) {
    minus_->setObjectName(QStringLiteral("decrementButton"));
    plus_->setObjectName(QStringLiteral("incrementButton"));
    minus_->setText(QStringLiteral("−"));
    plus_->setText(QStringLiteral("+"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);  // room for the focus ring
    layout->setSpacing(0);
    for (QToolButton* button : {minus_, plus_}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumSize(46, 32);
        layout->addWidget(button);
    }
    connect(minus_, &QToolButton::clicked, this, [this] { stepBy(-step_); });
    connect(plus_, &QToolButton::clicked, this, [this] { stepBy(step_); });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_StyledBackground);
    updateButtons();
}

void Stepper::setValue(double value) {
    // The upper bound is raised to the minimum when the two cross, because std::clamp is undefined
    // for a low bound above the high one. With minimum 5 and maximum 3, a value of 4 becomes 5.
    value_ = std::clamp(value, minimum_, std::max(minimum_, maximum_));
    updateButtons();
}

void Stepper::setMinimumValue(double minimum) {
    minimum_ = minimum;
    setValue(value_);
}

void Stepper::setMaximumValue(double maximum) {
    maximum_ = maximum;
    setValue(value_);
}

void Stepper::setStepValue(double step) {
    // A step of zero or less is dropped and the old one stays; a negative step would swap what
    // plus and minus do.
    if (step > 0) step_ = step;
}

QString Stepper::valueText() const {
    return valueName_ ? valueName_(value_) : QString::number(value_);
}

void Stepper::setValueText(std::function<QString(double)> name) { valueName_ = std::move(name); }

void Stepper::stepBy(double delta) {
    const double before = value_;
    setValue(value_ + delta);
    // Compared after clamping: with maximum 100, a delta of 10 takes 95 to 100 and is reported,
    // and the next one changes nothing and stays silent.
    if (value_ == before) return;
    QAccessibleValueChangeEvent event(this, value_);
    QAccessible::updateAccessibility(&event);
    emit valueChanged();
}

void Stepper::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Plus: stepBy(step_); break;
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Minus: stepBy(-step_); break;
        // Returns before accept(), so other keys can still reach the parent widget.
        default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void Stepper::updateButtons() {
    minus_->setEnabled(value_ > minimum_);
    plus_->setEnabled(value_ < maximum_);
}
