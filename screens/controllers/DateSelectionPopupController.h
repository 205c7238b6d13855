// SPDX-License-Identifier: Apache-2.0
#pragma once
// A small modal screen for choosing the month and year of the payments list: the month by its
// name ("enero"), the year as a number, each beside a stepper, handed back through
// DateSelectionCustomDelegate on confirmation.

#include "screens/controllers/DateSelectionCustomDelegate.h"
#include "screens/toolkit/Stepper.h"
#include "screens/toolkit/ViewController.h"

#include <QLabel>
#include <QPointer>

#include <concepts>
#include <cstdint>
#include <optional>

class DateSelectionPopupController : public ViewController {
    Q_OBJECT

public:
    Outlet<Stepper> monthStepper{this, "monthStepper"};
    Outlet<Stepper> yearStepper{this, "yearStepper"};
    Outlet<QLabel> yearLabel{this, "yearLabel"};
    Outlet<QLabel> monthLabel{this, "monthLabel"};

    // Where the steppers start, set by the presenting screen before the popup loads.
    std::optional<std::int64_t> receivedMonth;
    std::optional<std::int64_t> receivedYear;

    // A weak reference: once the delegate object is gone, confirming only closes the popup.
    template <class Delegate>
    requires std::derived_from<Delegate, QObject> &&
        std::derived_from<Delegate, DateSelectionCustomDelegate>
    void setCustomDelegateForDataReturn(Delegate* delegate) {
        delegateObject_ = delegate;
        delegate_ = delegate;
    }
    DateSelectionCustomDelegate* customDelegateForDataReturn() const {
        return delegateObject_ ? delegate_ : nullptr;
    }

    void viewDidLoad() override;

public slots:
    void monthStepperChanged();
    void yearStepperChanged();
    void submitButtonTapped();

private:
    QPointer<QObject> delegateObject_;
    DateSelectionCustomDelegate* delegate_ = nullptr;
};
