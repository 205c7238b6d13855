// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/BarButtonItem.h"

#include <QMetaObject>

// Builds an item whose action looks up the named slot at each trigger, so a wrong name shows only
// then.
BarButtonItem::BarButtonItem(QString title, Style style, QObject* target, QByteArray slotName)
    : title_(std::move(title)),
      style_(style),
      target_(target),
      action_([target, slotName = std::move(slotName)] {
          QMetaObject::invokeMethod(target, slotName.constData());
      }) {}
