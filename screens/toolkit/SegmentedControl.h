#pragma once
// A row of mutually exclusive segments. A user's tap selects a segment and emits valueChanged();
// selecting from code does not.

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

private:
    QStringList titles_;
    QButtonGroup* group_;
};
