// SPDX-License-Identifier: Apache-2.0
#include "screens/controllers/UserAccountCreationViewController.h"

#include "model/Center.h"
#include "model/Credentials.h"
#include "model/FieldLimits.h"
#include "model/PasswordRule.h"
#include "model/StoredSession.h"
#include "model/User.h"
#include "screens/controllers/DialogHelper.h"
#include "screens/controllers/FormValidator.h"
#include "screens/controllers/LoginViewController.h"
#include "screens/controllers/TextLimits.h"
#include "screens/logic/SignOut.h"
#include "screens/toolkit/NavigationController.h"
#include "screens/toolkit/NavigationItem.h"
#include "screens/toolkit/ViewControllerRegistry.h"
#include "services/CenterService.h"
#include "services/CredentialsService.h"
#include "services/UsuariosService.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

// Collects a user, a centre and login credentials in one form and creates them step by step
// through three services. A tap of "Crear" runs validateForm and then createAccount, and a full
// success leaves the screen and enters the login screen with the new credentials. createdUserId,
// setupToken and createdCredentials carry the progress from one tap to the next: validation skips
// the groups they cover and creation skips the steps they record. createCenterFor fills two of
// them in advance, so that the centre alone is left, and it must run before viewDidLoad, which
// reads them.
REGISTER_VIEW_CONTROLLER(UserAccountCreationViewController)

const QStringList UserAccountCreationViewController::centerTypes = {
    QStringLiteral("Gimnasio"), QStringLiteral("Polideportivo"),
    QStringLiteral("Centro de aventura"), QStringLiteral("Box de Crossfit"),
    QStringLiteral("Otros")};

namespace {
void showError(const QString& message, ViewController* screen) {
    DialogHelper::displayErrorDialogWithoutAction(QStringLiteral("Error"), message,
                                                  QStringLiteral("Cerrar"), screen);
}

// An absent field reads as empty text.
QString fieldText(QLineEdit* field) { return field ? field->text() : QString(); }
std::string text(QLineEdit* field) { return fieldText(field).toStdString(); }

// The user's postal code: an empty text is 0; otherwise an optional sign, then ASCII digits that
// fit in 64 bits, and nothing else.
std::optional<std::int64_t> postalCode(const QString& typed) {
    if (typed.isEmpty()) return 0;
    const std::string written = typed.toStdString();
    std::string_view digits = written;
    const bool negative = digits.front() == '-';
    // The sign is taken off by hand because std::from_chars accepts a minus but no plus. One sign
    // goes at most: "+-5" leaves "-5", which the digit check below refuses.
    if (negative || digits.front() == '+') digits.remove_prefix(1);
    // A lone "+" or "-" leaves nothing and is refused, and so is "28 013" for its space.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::int64_t value = 0;
    const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars reports an error when the digits do not fit. They are read as a positive number,
    // so 9223372036854775808 is refused with either sign and the negation below cannot overflow.
    if (error != std::errc() || stop != digits.data() + digits.size()) return std::nullopt;
    return negative ? -value : value;
}

// A centre's text takes at most the centre's limit, and no more than the same member of a
// person does.
constexpr std::size_t centerLimit(std::size_t member = fieldlimits::centerText) {
    // Without an argument this compares centerText with itself and gives centerText.
    return std::min(fieldlimits::centerText, member);
}
}  // namespace

void UserAccountCreationViewController::viewDidLoad() {
    confirmDiscardingChanges();
    centerTypeField->setDataSource(this);
    centerTypeField->setDelegate(this);
    centerTypeField->selectRow(0, 0, false);
    limitTextFields(this, {{nameField, fieldlimits::name},
                           {surnameField, fieldlimits::surnames},
                           {zipCodeFeld, fieldlimits::postalCode},
                           {cityField, fieldlimits::place},
                           {provinceField, fieldlimits::place},
                           {stateField, fieldlimits::place},
                           {centerNameField, centerLimit()},
                           {centerAddressField, centerLimit(fieldlimits::address)},
                           {centerCityField, centerLimit(fieldlimits::place)},
                           {centerProvinceField, centerLimit(fieldlimits::place)},
                           {centerCountryField, centerLimit(fieldlimits::place)},
                           {centerZipCodeField, centerLimit(fieldlimits::postalCode)},
                           {centerPhoneNumberField, centerLimit(fieldlimits::phone)},
                           {centerEmailField, centerLimit(fieldlimits::email)},
                           {userEmailField, fieldlimits::email},
                           {userPassword1Field, fieldlimits::longestPassword},
                           {userPassword2Field, fieldlimits::longestPassword}});
    // The user and the credentials exist already: their groups are locked, and the password fields
    // can stay empty because validateForm skips them. The address is filled in for display.
    if (createdCredentials) {
        userEmailField->setText(QString::fromStdString(createdCredentials->email));
        setEditable(personalDataViewContainer, false);
        setEditable(userAccountView, false);
    }
}

void UserAccountCreationViewController::viewWillAppear(bool) {
    navigationItem()->setTitle(QStringLiteral("Crear una cuenta"));
    navigationItem()->setRightBarButtonItem(
        BarButtonItem(QStringLiteral("Crear"), BarButtonItem::Style::plain, this,
                      &UserAccountCreationViewController::createButtonTapped));
    // Opened for a manager who exists without a centre, the centre's group is the one to fill.
    const int group = createdCredentials ? 1 : 0;
    // showGroup is called directly for either group, so which container is visible does not depend
    // on the control announcing its selection.
    if (group != 0) segmentedControl->setSelectedSegmentIndex(group);
    showGroup(group);
}

void UserAccountCreationViewController::createCenterFor(CredentialsRef signedIn) {
    // The id has to be read before the next line moves signedIn away.
    createdUserId = signedIn->idUsuario;
    createdCredentials = std::move(signedIn);
    // Makes cancelButtonTapped sign out, instead of ending the session as one that was not stored.
    signedIn_ = true;
}

void UserAccountCreationViewController::setEditable(QWidget* group, bool editable) {
    // findChildren also searches nested widgets, so fields inside inner containers are covered.
    // Line edits and date pickers are the two kinds of control changed here.
    for (QLineEdit* field : group->findChildren<QLineEdit*>()) field->setEnabled(editable);
    for (DatePicker* picker : group->findChildren<DatePicker*>()) picker->setEnabled(editable);
}

void UserAccountCreationViewController::touchesBegan() { endEditing(true); }

int UserAccountCreationViewController::numberOfComponents(PickerView&) { return 1; }

int UserAccountCreationViewController::numberOfRowsInComponent(PickerView&, int) {
    return static_cast<int>(centerTypes.size());
}

QString UserAccountCreationViewController::titleForRow(PickerView&, int row, int) {
    // value() gives an empty string for a row outside the list, where indexing would be out of
    // bounds.
    return centerTypes.value(row);
}

void UserAccountCreationViewController::segmentChanged() {
    showGroup(segmentedControl->selectedSegmentIndex());
}

void UserAccountCreationViewController::showGroup(int index) {
    // An index other than 1 or 2, such as -1 for no selection, falls back to the personal data, so
    // exactly one of the three containers is left unhidden.
    personalDataViewContainer->setHidden(index == 1 || index == 2);
    centerDataViewContainer->setHidden(index != 1);
    userAccountView->setHidden(index != 2);
}

bool UserAccountCreationViewController::validateForm() {
    // The groups of what was already created are not sent again, so they are not checked again.
    const bool userCreated = createdUserId.has_value();
    const bool credentialsCreated = createdCredentials != nullptr;
    std::vector<std::pair<QLineEdit*, QString>> required;
    if (!userCreated) {
        required.insert(required.end(), {{nameField, QStringLiteral("Nombre del usuario")},
                                         {surnameField, QStringLiteral("Apellidos del usuario")},
                                         {stateField, QStringLiteral("País del usuario")}});
    }
    // The centre's fields are required on every tap: the centre is the last thing created, and
    // once it exists the screen closes.
    required.insert(required.end(),
                    {{centerNameField, QStringLiteral("Nombre del centro")},
                     {centerAddressField, QStringLiteral("Dirección del centro")},
                     {centerCityField, QStringLiteral("Ciudad del centro")},
                     {centerProvinceField, QStringLiteral("Provincia del centro")},
                     {centerCountryField, QStringLiteral("País del centro")},
                     {centerZipCodeField, QStringLiteral("Código postal del centro")},
                     {centerPhoneNumberField, QStringLiteral("Teléfono del centro")},
                     {centerEmailField, QStringLiteral("Email del centro")}});
    if (!credentialsCreated) {
        required.insert(required.end(),
                        {{userEmailField, QStringLiteral("Email del usuario")},
                         {userPassword1Field, QStringLiteral("Contraseña del usuario")},
                         {userPassword2Field, QStringLiteral("Repetir contraseña del usuario")}});
    }
    bool requiredPresent = true;
    // The order of the list decides which missing field is named; the loop stops at the first.
    for (const auto& [field, name] : required) {
        if (!FormValidator::validateRequiredTextFieldAndDisplayAlert(field, name, this)) {
            requiredPresent = false;
            break;
        }
    }
    // The later checks run even after a failure: each asks for its alert, and the user sees the
    // first one, since a screen shows one alert at a time.
    bool accountValid = true;
    if (!credentialsCreated) {
        const bool emailValid =
            FormValidator::validateEmailAddressAndDisplayAlert(userEmailField, this);
        // Two empty passwords count as equal here; the required fields above catch that case.
        const bool passwordsMatch = fieldText(userPassword1Field) == fieldText(userPassword2Field);
        if (!passwordsMatch) showError(QStringLiteral("Las passwords no coinciden"), this);
        accountValid = emailValid && passwordsMatch;
    }
    // An empty postal code reads as 0 and passes, so this field is optional; text such as "28a"
    // does not pass.
    const bool postalCodeValid = userCreated || postalCode(fieldText(zipCodeFeld)).has_value();
    if (!postalCodeValid)
        showError(QStringLiteral("El código postal del usuario no es válido"), this);
    // Checking the first password is enough, since the second has to equal it.
    const bool passwordLongEnough =
        credentialsCreated || isLongEnoughPassword(text(userPassword1Field));
    if (!passwordLongEnough)
        showError(QStringLiteral("La contraseña debe tener al menos 8 caracteres"), this);
    const bool centerEmailValid = FormValidator::validateEmailAddressAndDisplayAlert(
        centerEmailField, this, QStringLiteral("El email de contacto del centro no es válido"));
    const bool phoneValid =
        FormValidator::validatePhoneNumberAndDisplayAlert(centerPhoneNumberField, this);
    return requiredPresent && accountValid && postalCodeValid && passwordLongEnough &&
           centerEmailValid && phoneValid;
}

void UserAccountCreationViewController::createButtonTapped() {
    activityIndicator->startAnimating();
    // A refusal's alert is asked for before the indicator stops.
    const bool created = validateForm() && createAccount();
    // Stopped before the result is looked at, so a failed attempt does not leave the indicator
    // running.
    activityIndicator->stopAnimating();
    if (!created) return;
    NavigationController* navigation = navigationController();
    // The pop comes first so that topViewController() gives the screen underneath; if that is not
    // the login screen, enterAs is skipped.
    navigation->popViewController(false);
    if (auto* login = qobject_cast<LoginViewController*>(navigation->topViewController()))
        login->enterAs(*createdCredentials);
}

bool UserAccountCreationViewController::createAccount() {
    // Lives until the method returns, so the writes of all three steps, a second round included,
    // are made while it exists.
    const SaveKeys::InUse keyed(saveKeys);
    // Its result is false in every case, so "return refused(...)" shows the alert and fails the
    // creation in one statement.
    const auto refused = [this](const QString& message) {
        showError(message, this);
        return false;
    };
    const QString credentialsRefused =
        QStringLiteral("Hubo un error creando sus credenciales. Intentelo de nuevo mas tarde.");

    // A retry goes on from the step that failed, with what the earlier steps created.
    if (!createdCredentials) {
        // Has to be noted before the first round, because createUser sets createdUserId itself.
        const bool resumed = createdUserId.has_value();
        bool setupRefused = false;
        // Told by the user's creation, before it makes anything, or by the credentials'.
        bool emailTaken = false;
        const auto userThenCredentials = [&] {
            // With a user left from an earlier tap, createUser is skipped and the credentials are
            // tried at once. If createUser fails, createCredentials does not run, so it does not
            // reset the emailTaken that createUser may have set.
            if (createdUserId || createUser(emailTaken))
                createdCredentials = createCredentials(setupRefused, emailTaken);
        };
        userThenCredentials();
        if (!createdCredentials && setupRefused) {
            // The user's setup token has expired (or was used): that user can no longer get
            // credentials, so the creation starts again from a new one.
            createdUserId.reset();
            // The token belongs to the user just dropped, so both go together.
            setupToken.clear();
            setEditable(personalDataViewContainer, true);
            // A second round runs only for a user from an earlier tap. Say one tap created user 41
            // but no credentials: on the next tap 41's token is refused, and a new user, say 42,
            // is created with the same form. If the user was made in this very tap, the method
            // fails instead, so one tap makes at most two rounds.
            if (resumed) userThenCredentials();
        }
        if (!createdCredentials && emailTaken) {
            const QString taken = QStringLiteral("Ya existe una cuenta con ese correo");
            // The address field is in the third group, which has to be in view before the field is
            // marked as refused.
            segmentedControl->setSelectedSegmentIndex(2);
            showGroup(2);
            refuseInput(userEmailField, taken);
            return refused(taken);
        }
        if (!createdCredentials) return refused(credentialsRefused);
        // Locked only now that the credentials exist. If the centre then fails, the centre's
        // fields are the ones still editable for the next tap.
        setEditable(userAccountView, false);
    }
    // The id is present here: createdCredentials is set either after a user was created or by
    // createCenterFor, which sets both.
    const std::int64_t idUsuario = *createdUserId;

    const int typeRow = centerTypeField->selectedRowInComponent(0);
    // The switch says public, while Center takes the opposite, hence the negation: a switch that
    // is on is passed as false.
    auto center = std::make_shared<Center>(
        idUsuario, text(centerNameField), centerTypes.value(typeRow).toStdString(),
        text(centerAddressField), text(centerCityField), text(centerProvinceField),
        text(centerCountryField), text(centerZipCodeField), !publicCenterField->isOn(),
        text(centerPhoneNumberField), text(centerEmailField));
    // The centre is created on behalf of the new user, the one who will manage it, in the session
    // its credential creation started (the stored session is still the previous user's).
    CenterRef createdCenter =
        CenterService::createCenters(center, UserId(idUsuario), createdCredentials->token);
    // An id of 0 counts as a failure, as it does for the user and the credentials. Those two stay
    // recorded, so the next tap starts at the centre.
    if (!createdCenter || createdCenter->idCentro == 0)
        return refused(
            QStringLiteral("Hubo un error creando su usuario. Intentelo de nuevo mas tarde."));
    // For a manager who came through createCenterFor, this writes the credentials the screen was
    // given.
    StoredSession::write(*createdCredentials);
    return true;
}

bool UserAccountCreationViewController::createUser(bool& emailTaken) {
    auto user = std::make_shared<User>(text(nameField), text(surnameField), bornDateField->date(),
                                       text(stateField));
    // validateForm has already refused a malformed code, so on the way from "Crear" the fallback
    // is not reached; an empty field gives 0 by itself.
    user->codigoPostal = postalCode(zipCodeFeld->text()).value_or(0);
    user->ciudad = text(cityField);
    user->provincia = text(provinceField);
    user->email = text(userEmailField);
    // The token goes straight into the member, so it is still there for a later tap if the
    // credentials fail.
    UserRef created = UsuariosService::createUser(user, &setupToken, &emailTaken);
    if (!created || created->idUsuario == 0) return false;
    createdUserId = created->idUsuario;
    setEditable(personalDataViewContainer, false);
    return true;
}

CredentialsRef UserAccountCreationViewController::createCredentials(bool& setupRefused,
                                                                    bool& emailTaken) {
    // Both flags are cleared for each attempt; otherwise a refusal from the first round of a tap
    // would still be set after the second.
    setupRefused = false;
    emailTaken = false;
    // The account group stays editable until this succeeds, so on a retry the address sent here
    // can differ from the one the user was created with.
    CredentialsRef credentials = CredentialsService::createCredentials(
        Credentials::make(*createdUserId, text(userEmailField), text(userPassword1Field)),
        setupToken, &setupRefused, &emailTaken);
    // Returning before the token is cleared keeps it for the next attempt.
    if (!credentials || credentials->idUsuario == 0) return nullptr;
    setupToken.clear();  // used: it is good for one credential creation
    return credentials;
}

void UserAccountCreationViewController::cancelButtonTapped() {
    // Tested first because createCenterFor sets createdCredentials too, and that session is the
    // stored one. When just the user was created, neither branch applies: no session has been
    // started yet.
    if (signedIn_) {
        signOut();  // the manager without a centre, signed in, leaves
    } else if (createdCredentials) {
        endUnstoredSession(*createdCredentials);  // the session the credentials started
    }
    navigationController()->popViewController(true);
}
