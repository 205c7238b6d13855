// SPDX-License-Identifier: Apache-2.0
#include "screens/toolkit/AccessibleFactory.h"

#include "screens/toolkit/ActivityIndicatorAccessible.h"
#include "screens/toolkit/DatePickerAccessible.h"
#include "screens/toolkit/ItemViewAccessible.h"
#include "screens/toolkit/ScreenAccessible.h"
#include "screens/toolkit/SegmentedControlAccessible.h"
#include "screens/toolkit/StepperAccessible.h"
#include "screens/toolkit/SwitchAccessible.h"
#include "screens/toolkit/WindowAccessible.h"

#include <QAccessible>

namespace {

// Asked with each class name of the object's class chain, most derived first.
QAccessibleInterface* toolkitInterface(const QString& className, QObject* object) {
    // The casts below rest on the name alone: Qt passes a name from the object's own class chain,
    // so the object is of that class or derived from it.
    if (className == QLatin1String("SegmentedControl"))
        return new SegmentedControlAccessible(static_cast<SegmentedControl*>(object));
    // Only a button placed directly in a SegmentedControl is a segment; null leaves any other push
    // button to Qt's own interface.
    if (className == QLatin1String("QPushButton")) {
        auto* button = static_cast<QAbstractButton*>(object);
        if (qobject_cast<SegmentedControl*>(button->parentWidget()))
            return new SegmentAccessible(button);
        return nullptr;
    }
    if (className == QLatin1String("Stepper"))
        return new StepperAccessible(static_cast<Stepper*>(object));
    if (className == QLatin1String("Switch"))
        return new SwitchAccessible(static_cast<Switch*>(object));
    if (className == QLatin1String("ActivityIndicator"))
        return new ActivityIndicatorAccessible(static_cast<ActivityIndicator*>(object));
    if (className == QLatin1String("TableView") || className == QLatin1String("PickerView"))
        return new ItemViewAccessible(static_cast<QAbstractItemView*>(object));
    if (className == QLatin1String("DatePicker"))
        return new DatePickerAccessible(static_cast<DatePicker*>(object));
    if (className == QLatin1String("Window"))
        return new WindowAccessible(static_cast<Window*>(object));
    if (className == QLatin1String("ViewController"))
        return new ScreenAccessible(static_cast<ViewController*>(object));
    // With null Qt goes on to its other factories, then to the next class up, so a subclass of
    // Stepper not named here is still matched as "Stepper".
    return nullptr;
}

}  // namespace

// Qt keeps the interface it has made for an object, so this has to run before the widgets are
// first asked for theirs.
void AccessibleFactory::install() {
    static bool installed = false;
    // Further calls return here, so the factory is registered once however many callers there are.
    if (installed) return;
    installed = true;
    QAccessible::installFactory(toolkitInterface);
}
