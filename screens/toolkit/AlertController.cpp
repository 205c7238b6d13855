// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/AlertController.h"

#include <algorithm>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The alert's message: as tall as its text, or, when the window cannot hold the whole alert,
// the height left for it, scrolled, so that no line of a long message is cut off.
class MessageArea final : public QScrollArea {
public:
    MessageArea(QLabel* message, QWidget* parent) : QScrollArea(parent), message_(message) {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
        // The scroll area becomes the label's parent and owner here, so message_ lives as long as
        // the area's content does.
        setWidget(message);
        // The alert's own background shows through (setWidget had the label fill its own).
        message->setAutoFillBackground(false);
        viewport()->setAutoFillBackground(false);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    bool hasHeightForWidth() const override { return true; }
    // Height questions go to the label, so the alert's layout reserves the height of the wrapped
    // text at that width and not a scroll area's usual hint.
    int heightForWidth(int width) const override { return message_->heightForWidth(width); }
    QSize sizeHint() const override { return message_->sizeHint(); }
    QSize minimumSizeHint() const override {
        // The area may shrink to three lines before the alert itself has to grow. With a line
        // spacing of 16, a text 160 high may be squeezed to 48 and scrolled, while one 16 high
        // keeps its 16.
        return {0, std::min(message_->sizeHint().height(), 3 * fontMetrics().lineSpacing())};
    }

private:
    QLabel* message_;
};

}  // namespace

AlertController::AlertController(QString title, QString message)
    : title_(std::move(title)), message_(std::move(message)) {
    // The style sheet's rule for the white rounded card selects this object name.
    setObjectName(QStringLiteral("alert"));
    setModalPresentationStyle(ModalPresentationStyle::formSheet);
    // A QWidget subclass paints the background a style sheet gives it only with this attribute.
    setAttribute(Qt::WA_StyledBackground);
}

// Call this before the view loads: loadView() makes the buttons once, and an action added later
// gets none.
void AlertController::addAction(AlertAction action) { actions_.push_back(std::move(action)); }

// One destructive action anywhere hands the choice to cancelButton(), which may find nothing.
// Otherwise the search runs from the end: for a cancel action followed by a plain one, the plain
// one is picked. Before loading, buttons_ is empty and the result is nullptr.
QPushButton* AlertController::defaultButton() const {
    const bool destroys = std::any_of(actions_.begin(), actions_.end(), [](const AlertAction& a) {
        return a.style == AlertAction::Style::destructive;
    });
    if (destroys) return cancelButton();
    // The index is unsigned, so it is tested before being decremented and the loop ends after
    // index 0.
    for (std::size_t i = buttons_.size(); i-- > 0;) {
        if (actions_[i].style != AlertAction::Style::cancel) return buttons_[i];
    }
    // Reached when no button is outside the cancel style: a lone one is still the default, but
    // among several none is preferred.
    return buttons_.size() == 1 ? buttons_.front() : nullptr;
}

QPushButton* AlertController::cancelButton() const {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (actions_[i].style == AlertAction::Style::cancel) return buttons_[i];
    }
    // With no cancel style, a lone button serves for Escape whatever its style; with two or more,
    // Escape has nothing to press.
    return buttons_.size() == 1 ? buttons_.front() : nullptr;
}

bool AlertController::returnKeyPressed() {
    QPushButton* button = defaultButton();
    if (!button) return false;
    // click() runs the button's connected slot before it returns, so the alert has been dismissed
    // and the handler has run by the time true is returned.
    button->click();
    return true;
}

bool AlertController::escapeKeyPressed() {
    QPushButton* button = cancelButton();
    if (!button) return false;
    button->click();
    return true;
}

QSize AlertController::sizeHint() const { return {300, ViewController::sizeHint().height()}; }

void AlertController::loadView() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 20, 0, 0);
    layout->setSpacing(0);

    auto* title = new QLabel(title_, this);
    title->setObjectName(QStringLiteral("alertTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    auto* message = new QLabel(message_, this);
    message->setObjectName(QStringLiteral("alertMessage"));
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    layout->addWidget(title);
    if (message_.isEmpty()) {
        message->hide();  // a question alone: the title says it all
    } else {
        layout->addSpacing(6);
    }
    for (QLabel* label : {title, message}) {
        label->setContentsMargins(18, 0, 18, 0);
        // Shown as written: names in an alert are the manager's texts, never markup.
        label->setTextFormat(Qt::PlainText);
    }
    auto* messageArea = new MessageArea(message, this);
    // A hidden widget takes no room in the layout, so an alert without a message keeps just the
    // spacing between title and separator.
    if (message_.isEmpty()) messageArea->hide();
    layout->addWidget(messageArea);
    layout->addSpacing(18);

    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("alertSeparator"));
    separator->setFixedHeight(1);
    layout->addWidget(separator);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    for (const AlertAction& action : actions_) {
        auto* button = new QPushButton(action.title, this);
        button->setObjectName(QStringLiteral("alertButton"));
        button->setFlat(true);
        // The style sheet selects on destructiveStyle. Qt does not apply such rules again by
        // itself when a property changes later, so the properties are set while the button is
        // being built.
        button->setProperty("cancelStyle", action.style == AlertAction::Style::cancel);
        button->setProperty("destructiveStyle", action.style == AlertAction::Style::destructive);
        // The lambda keeps its own copy of the handler; an empty one means the button just closes
        // the alert.
        connect(button, &QPushButton::clicked, this, [this, handler = action.handler] {
            dismiss(true);
            if (handler) handler();
        });
        buttons->addWidget(button);
        // Both button searches use one index for buttons_ and actions_, so the order here must
        // stay that of actions_.
        buttons_.push_back(button);
    }
    layout->addLayout(buttons);
    // The window gives a presented screen's focus to its proxy; a screen reader reads the button
    // Return presses as the default one.
    if (QPushButton* button = defaultButton()) {
        button->setDefault(true);
        setFocusProxy(button);
    }
}
