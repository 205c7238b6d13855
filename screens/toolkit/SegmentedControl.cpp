// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/SegmentedControl.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>
#include <optional>

// Builds one checkable button per title and lets an exclusive button group hold the selection,
// with the segment's index as the button's id. There is no separate selected index: reading it
// asks the group. Clicks reach valueChanged() through the group, while keys go through
// selectByUser(), which emits it itself.
SegmentedControl::SegmentedControl(QWidget* parent)
    : QWidget(parent), group_(new QButtonGroup(this)) {
    group_->setExclusive(true);
    setAttribute(Qt::WA_StyledBackground);
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    // idClicked follows a click but not setChecked(), which keeps selection from code silent.
    connect(group_, &QButtonGroup::idClicked, this, [this](int) { emit valueChanged(); });
}

void SegmentedControl::setSegments(const QStringList& titles) {
    // Must be read before the buttons go, as the group forgets the selection with them.
    const int selected = selectedSegmentIndex();
    for (QAbstractButton* button : group_->buttons()) {
        group_->removeButton(button);
        delete button;
    }
    titles_ = titles;
    for (int i = 0; i < titles_.size(); ++i) {
        auto* button = new QPushButton(titles_[i], this);
        button->setObjectName(QStringLiteral("segment%1").arg(i));
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        group_->addButton(button, i);
        layout()->addWidget(button);
    }
    // The old index is kept if it still exists, else the first segment is chosen: going from three
    // titles to two, index 1 stays 1 but index 2 becomes 0. With no titles nothing is found to
    // select.
    setSelectedSegmentIndex(selected >= 0 && selected < titles_.size() ? selected : 0);
}

int SegmentedControl::selectedSegmentIndex() const { return group_->checkedId(); }

void SegmentedControl::setSelectedSegmentIndex(int index) {
    if (QAbstractButton* button = group_->button(index)) {
        button->setChecked(true);
    } else if (QAbstractButton* checked = group_->checkedButton()) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for a
        // moment.
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
}

QAbstractButton* SegmentedControl::segmentButton(int index) const { return group_->button(index); }

void SegmentedControl::keyPressEvent(QKeyEvent* event) {
    const int selected = selectedSegmentIndex();
    const int last = numberOfSegments() - 1;
    std::optional<int> target;
    switch (event->key()) {
        case Qt::Key_Left:
        // The ends do not wrap. With three segments, Right on index 2 gives min(2, 3) = 2, which
        // changes nothing; with no selection (-1), both Left and Right give 0.
        case Qt::Key_Up: target = std::max(0, selected - 1); break;
        case Qt::Key_Right:
        case Qt::Key_Down: target = std::min(last, selected + 1); break;
        case Qt::Key_Home: target = 0; break;
        case Qt::Key_End: target = last; break;
        default: QWidget::keyPressEvent(event); return;
    }
    // An empty control has last == -1 and selects nothing, yet still consumes the key.
    if (last >= 0) selectByUser(*target);
    event->accept();
}

void SegmentedControl::selectByUser(int index) {
    QAbstractButton* button = group_->button(index);
    if (!button || button->isChecked()) return;
    QAbstractButton* before = group_->checkedButton();
    setSelectedSegmentIndex(index);
    // The flags in this event name the states that changed, not their new values, so both buttons
    // send the same ones. There is no earlier button when nothing was selected.
    for (QAbstractButton* changed : {before, button}) {
        if (!changed) continue;
        QAccessible::State state;
        state.checked = true;
        state.selected = true;
        QAccessibleStateChangeEvent event(changed, state);
        QAccessible::updateAccessibility(&event);
    }
    // The buttons never take the keyboard focus themselves, so Qt reports no focus change when the
    // selection moves.
    if (hasFocus()) {
        QAccessibleEvent focus(button, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
    emit valueChanged();
}
