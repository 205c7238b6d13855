// SPDX-License-Identifier: Apache-2.0
#pragma once
// A row of mutually exclusive segments. A user's tap selects a segment and emits valueChanged();
// selecting from code does not. With the keyboard the control takes the focus as one stop, and the
// arrow keys (Home and End too) move the selection as a tap does.

#include <QButtonGroup>
#include <QStringList>
#include <QWidget>

class SegmentedControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList segments READ segments WRITE setSegments)
    Q_PROPERTY(int selectedSegmentIndex READ selectedSegmentIndex WRITE setSelectedSegmentIndex)

public:
    explicit SegmentedControl(QWidget* parent = nullptr);

    QStringList segments() const { return titles_; }
    void setSegments(const QStringList& titles);
    int numberOfSegments() const { return static_cast<int>(titles_.size()); }

    // -1 when nothing is selected.
    int selectedSegmentIndex() const;
    void setSelectedSegmentIndex(int index);

    // The segment's button, for drawing tests and drivers; nullptr outside the range.
    QAbstractButton* segmentButton(int index) const;

signals:
    void valueChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Selects the segment as a user's tap does; nothing when it is already selected.
    void selectByUser(int index);

    QStringList titles_;
    QButtonGroup* group_;
};
