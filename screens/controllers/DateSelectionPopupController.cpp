// SPDX-License-Identifier: Apache-2.0
#include "screens/controllers/DateSelectionPopupController.h"

#include "model/sepa/MonthlyFeeText.h"
#include "screens/toolkit/ViewControllerRegistry.h"

REGISTER_VIEW_CONTROLLER(DateSelectionPopupController)

namespace {
// A stepper's value truncated toward zero.
std::int64_t whole(const Stepper* stepper) { return static_cast<std::int64_t>(stepper->value()); }

// "enero" for 1: the month as the manager names it.
QString monthText(std::int64_t month) {
    const std::string_view name = sepa::spanishMonthName(static_cast<int>(month));
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}
}  // namespace

void DateSelectionPopupController::viewDidLoad() {
    monthStepper->setValueText(
        [](double month) { return monthText(static_cast<std::int64_t>(month)); });
    // The presenter always sets both values; without them the steppers keep their own.
    if (receivedMonth) {
        monthStepper->setValue(static_cast<double>(*receivedMonth));
        monthLabel->setText(monthText(*receivedMonth));
    }
    if (receivedYear) {
        yearStepper->setValue(static_cast<double>(*receivedYear));
        yearLabel->setText(QString::number(*receivedYear));
    }
}

void DateSelectionPopupController::monthStepperChanged() {
    monthLabel->setText(monthText(whole(monthStepper)));
}

void DateSelectionPopupController::yearStepperChanged() {
    yearLabel->setText(QString::number(whole(yearStepper)));
}

void DateSelectionPopupController::submitButtonTapped() {
    if (DateSelectionCustomDelegate* delegate = customDelegateForDataReturn()) {
        delegate->sendDataBackToHomePageViewController(whole(monthStepper), whole(yearStepper));
    }
    dismiss(true);
}
