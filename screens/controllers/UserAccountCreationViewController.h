// SPDX-License-Identifier: Apache-2.0
#pragma once
// Account creation in one go: personal data, the centre's data and the login credentials, in
// three groups switched by a segmented control. "Crear" validates the whole form, then creates
// the user, the credentials and the centre in that order; the session is stored only once all
// three exist. The credentials are created with the one-time setup token the user's creation
// answered. After a step failed, "Crear" goes on from that step with what was created (whose
// fields no longer change); when the user's setup token has expired meanwhile, it starts again
// from a new user. The user goes out with the account's e-mail address, and an address another
// account has is told as such ("Ya existe una cuenta con ese correo", on the account group, the
// address field refused): the backend then made no user, and nothing more is sent. Found only by
// the credentials' creation (another account took the address meanwhile), the user created is
// the one the next "Crear" goes on with. Once all is created the manager is signed in to the new
// account: the main menu opens over the login screen, which shows that account. A manager who
// signed in without a centre gets the centre's group; leaving then signs out.

#include "model/Credentials.h"
#include "screens/toolkit/ActivityIndicator.h"
#include "screens/toolkit/DatePicker.h"
#include "screens/toolkit/PickerView.h"
#include "screens/toolkit/PickerViewDataSource.h"
#include "screens/toolkit/SegmentedControl.h"
#include "screens/toolkit/Switch.h"
#include "screens/toolkit/ViewController.h"
#include "services/SaveKeys.h"

#include <QLineEdit>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>

class UserAccountCreationViewController : public ViewController,
                                          public PickerViewDataSource,
                                          public PickerViewDelegate {
    Q_OBJECT

public:
    // The centre kinds offered by centerTypeField, in this order.
    static const QStringList centerTypes;

    Outlet<ActivityIndicator> activityIndicator{this, "activityIndicator"};
    Outlet<SegmentedControl> segmentedControl{this, "segmentedControl"};

    Outlet<QWidget> personalDataViewContainer{this, "personalDataViewContainer"};
    Outlet<QLineEdit> nameField{this, "nameField"};
    Outlet<QLineEdit> surnameField{this, "surnameField"};
    Outlet<DatePicker> bornDateField{this, "bornDateField"};
    Outlet<QLineEdit> zipCodeFeld{this, "zipCodeFeld"};
    Outlet<QLineEdit> cityField{this, "cityField"};
    Outlet<QLineEdit> provinceField{this, "provinceField"};
    Outlet<QLineEdit> stateField{this, "stateField"};

    Outlet<QWidget> centerDataViewContainer{this, "centerDataViewContainer"};
    Outlet<QLineEdit> centerNameField{this, "centerNameField"};
    Outlet<PickerView> centerTypeField{this, "centerTypeField"};
    Outlet<QLineEdit> centerAddressField{this, "centerAddressField"};
    Outlet<QLineEdit> centerCityField{this, "centerCityField"};
    Outlet<QLineEdit> centerProvinceField{this, "centerProvinceField"};
    Outlet<QLineEdit> centerCountryField{this, "centerCountryField"};
    Outlet<QLineEdit> centerZipCodeField{this, "centerZipCodeField"};
    Outlet<Switch> publicCenterField{this, "publicCenterField"};
    Outlet<QLineEdit> centerPhoneNumberField{this, "centerPhoneNumberField"};
    Outlet<QLineEdit> centerEmailField{this, "centerEmailField"};

    Outlet<QWidget> userAccountView{this, "userAccountView"};
    Outlet<QLineEdit> userEmailField{this, "userEmailField"};
    Outlet<QLineEdit> userPassword1Field{this, "userPassword1Field"};
    Outlet<QLineEdit> userPassword2Field{this, "userPassword2Field"};

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void touchesBegan() override;

    int numberOfComponents(PickerView& pickerView) override;
    int numberOfRowsInComponent(PickerView& pickerView, int component) override;
    QString titleForRow(PickerView& pickerView, int row, int component) override;

    // True when the form may be sent; otherwise the alert of the first failing check is up.
    bool validateForm();

    // Set before the screen shows, for a manager who signed in and has no centre: the user and
    // the credentials exist, only the centre is created.
    void createCenterFor(CredentialsRef signedIn);

    // What earlier taps of "Crear" created, and the created user's setup token while its
    // credentials are not.
    std::optional<std::int64_t> createdUserId;
    std::string setupToken;
    CredentialsRef createdCredentials;

public slots:
    void segmentChanged();
    void createButtonTapped();
    void cancelButtonTapped();

private:
    void showGroup(int index);
    // Creates what earlier taps have not: the user, the credentials, then the centre, and stores
    // the session. False, with the refusal's alert up, when the backend refuses a step.
    bool createAccount();
    // The user of the personal group, with the account group's e-mail address, and its setup
    // token; false when the backend refused it, `emailTaken` telling an address another account
    // has (409) from other failures.
    bool createUser(bool& emailTaken);
    // The credentials of the account group for the created user, or nothing when the backend
    // refused them; `setupRefused` tells a refused setup token (401), `emailTaken` an address
    // another account has (409), from other failures.
    CredentialsRef createCredentials(bool& setupRefused, bool& emailTaken);
    // Whether the group's fields can be edited: not once what they hold was created.
    static void setEditable(QWidget* group, bool editable);

    bool signedIn_ = false;  // opened by createCenterFor: the stored session is this manager's
    // The keys of this screen's writes: a save of an unchanged form repeats them.
    SaveKeys saveKeys;
};
