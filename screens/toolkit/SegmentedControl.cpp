#include "screens/toolkit/SegmentedControl.h"

#include <QHBoxLayout>
#include <QPushButton>

SegmentedControl::SegmentedControl(QWidget* parent)
    : QWidget(parent), group_(new QButtonGroup(this)) {
    group_->setExclusive(true);
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    connect(group_, &QButtonGroup::idClicked, this, [this](int) { emit valueChanged(); });
}

void SegmentedControl::setSegments(const QStringList& titles) {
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
    setSelectedSegmentIndex(selected >= 0 && selected < titles_.size() ? selected : 0);
}

int SegmentedControl::selectedSegmentIndex() const { return group_->checkedId(); }

void SegmentedControl::setSelectedSegmentIndex(int index) {
    if (QAbstractButton* button = group_->button(index)) {
        button->setChecked(true);
    } else if (QAbstractButton* checked = group_->checkedButton()) {
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
}

QAbstractButton* SegmentedControl::segmentButton(int index) const { return group_->button(index); }
