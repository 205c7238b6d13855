// SPDX-License-Identifier: Apache-2.0
#pragma once
// The "Domiciliación" section of a client's details: the client's direct-debit mandate as the
// backend keeps it (the account holder, the IBAN in groups of four, the reference the backend
// gave it, the day of signature and the state), saved, cancelled after a confirmation, and
// printed as the form the client signs. A new mandate starts held by the client, signed today.
// A mandate that could not be loaded is said to be so, and the section then sends nothing.

// Qt's headers first: moc reads the standard library's <compare> only after them.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "model/Client.h"
#include "model/Mandate.h"
#include "model/TypedId.h"
#include "screens/toolkit/DatePicker.h"
#include "screens/toolkit/ViewController.h"
#include "services/SaveKeys.h"

#include <optional>

class MandateSection {
public:
    // Its widgets are the screen's, bound with the screen's outlets.
    explicit MandateSection(ViewController* screen);

    Outlet<QWidget> section;
    Outlet<QLineEdit> titular;
    Outlet<QLineEdit> iban;
    Outlet<DatePicker> fechaFirma;
    Outlet<QLabel> referencia;
    Outlet<QLabel> estado;
    Outlet<QPushButton> saveButton;
    Outlet<QPushButton> cancelButton;
    Outlet<QPushButton> printButton;

    // The client's mandate as loaded or last saved; none while the client has none.
    std::optional<Mandate> saved;

    // Loads the client's mandate and shows it.
    void load(const Client& client, UserId user);
    // For a client not stored yet: there is no mandate to show.
    void hide();

    // Whether the fields differ from the mandate as saved (for a client without one: whether an
    // IBAN was typed).
    bool hasChanges() const;
    // False once the alert naming the first wrong field is up.
    bool validate();
    // Checks and sends the mandate as the fields give it; true once the backend has stored it
    // (then shown as stored), otherwise the alert saying why is up.
    bool save(UserId user);
    // Asks first; cancels on confirmation.
    void confirmCancel(UserId user);
    // The saved mandate's form, as a PDF written where the user chooses.
    void print(UserId user, const Client& client);

private:
    void show();
    void cancel(UserId user);
    void tell(const QString& title, const QString& message);

    ViewController* screen_;
    ClientId client_{0};
    bool loaded_ = false;  // false while nothing could be loaded
    SaveKeys keys_;
};
