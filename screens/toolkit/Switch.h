// SPDX-License-Identifier: Apache-2.0
#pragma once
// An on/off switch drawn as a sliding knob. A user's tap flips it and emits toggled/clicked. With
// the focus it shows a ring around it, and Space flips it.

#include <QAbstractButton>

class Switch : public QAbstractButton {
    Q_OBJECT

public:
    explicit Switch(QWidget* parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool on, bool animated = false);

    QSize sizeHint() const override { return {55, 35}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};
