// SPDX-License-Identifier: Apache-2.0
#pragma once
// A minus and a plus button stepping a double value between a minimum and a maximum. A user's
// tap changes the value and emits valueChanged(); setting the value from code does not. With the
// keyboard the stepper takes the focus as one stop: the up and right arrows (and +) step up, the
// down and left arrows (and -) step down, as the buttons do.

#include <QWidget>

#include <functional>

class QToolButton;

class Stepper : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue)
    Q_PROPERTY(double minimumValue READ minimumValue WRITE setMinimumValue)
    Q_PROPERTY(double maximumValue READ maximumValue WRITE setMaximumValue)
    Q_PROPERTY(double stepValue READ stepValue WRITE setStepValue)

public:
    explicit Stepper(QWidget* parent = nullptr);

    double value() const { return value_; }
    void setValue(double value);  // clamped to the bounds
    double minimumValue() const { return minimum_; }
    void setMinimumValue(double minimum);
    double maximumValue() const { return maximum_; }
    void setMaximumValue(double maximum);
    double stepValue() const { return step_; }
    void setStepValue(double step);

    QToolButton* decrementButton() const { return minus_; }
    QToolButton* incrementButton() const { return plus_; }

    // Changes the value by delta as a user's tap does: clamped, and valueChanged() when it
    // changed.
    void stepBy(double delta);

    // What a screen reader reads as the value: the number itself unless the screen names it
    // ("enero" for the month 1).
    QString valueText() const;
    void setValueText(std::function<QString(double)> name);

signals:
    void valueChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updateButtons();

    double value_ = 0;
    double minimum_ = 0;
    double maximum_ = 100;
    double step_ = 1;
    std::function<QString(double)> valueName_;
    QToolButton* minus_;
    QToolButton* plus_;
};
