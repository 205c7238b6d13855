// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the widgets tell a screen reader while one is attached: the accessibility layer is made
// active (as the desktop's accessibility bridge does when a reader starts), and every event it
// would pass to the bus is noted instead, with the object, its child and the texts it carries.

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QAccessible>

#include <vector>

struct NotedAccessibleEvent {
    QAccessible::Event type;
    QObject* object;
    int child;
    QString value;  // the new value of a value change, the inserted text of a text update
};

class AccessibleEventLog {
public:
    AccessibleEventLog() : previous_(QAccessible::installUpdateHandler(&note)) {
        noted().clear();
        platform()->setActive(true);
    }
    ~AccessibleEventLog() {
        platform()->setActive(false);
        QAccessible::installUpdateHandler(previous_);
    }
    AccessibleEventLog(const AccessibleEventLog&) = delete;
    AccessibleEventLog& operator=(const AccessibleEventLog&) = delete;

    const std::vector<NotedAccessibleEvent>& events() const { return noted(); }
    void clear() { noted().clear(); }
    // The events of that type about that object, in order.
    std::vector<NotedAccessibleEvent> of(QAccessible::Event type, const QObject* object) const {
        std::vector<NotedAccessibleEvent> found;
        for (const NotedAccessibleEvent& event : noted()) {
            if (event.type == type && event.object == object) found.push_back(event);
        }
        return found;
    }

private:
    static QPlatformAccessibility* platform() {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }
    static std::vector<NotedAccessibleEvent>& noted() {
        static std::vector<NotedAccessibleEvent> events;
        return events;
    }
    static void note(QAccessibleEvent* event) {
        QString value;
        if (event->type() == QAccessible::ValueChanged)
            value = static_cast<QAccessibleValueChangeEvent*>(event)->value().toString();
        else if (event->type() == QAccessible::TextUpdated)
            value = static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted();
        noted().push_back({event->type(), event->object(), event->child(), value});
    }

    QAccessible::UpdateHandler previous_ = nullptr;
};
