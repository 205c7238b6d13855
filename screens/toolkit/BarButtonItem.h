// SPDX-License-Identifier: Apache-2.0
#pragma once
// A button of the navigation bar: a title, a style and the action it runs on the target. The
// action is not run once the target is gone.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <type_traits>
#include <utility>

class BarButtonItem {
public:
    enum class Style { plain, done };

    template <class Target, class Owner>
    requires std::is_base_of_v<Owner, Target> BarButtonItem(QString title, Style style,
                                                            Target* target, void (Owner::*action)())
        : title_(std::move(title)),
          style_(style),
          target_(target),
          action_([target, action] { (target->*action)(); }) {}

    // An action named as a slot of the target, run through Qt's meta-object system.
    BarButtonItem(QString title, Style style, QObject* target, QByteArray slotName);

    const QString& title() const { return title_; }
    Style style() const { return style_; }
    void trigger() const {
        if (target_) action_();
    }

private:
    QString title_;
    Style style_;
    QPointer<QObject> target_;
    std::function<void()> action_;
};
