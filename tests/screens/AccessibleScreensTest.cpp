// SPDX-License-Identifier: Apache-2.0
// Every screen as a screen reader and the keyboard alone meet it: each input is named by its label
// (a placeholder only describes it) and has the role of its kind, each button and list has a name
// or a role, the toolkit's own controls say what they are, and Tab from the first field stops at
// every control once and comes back to it.

#include "screens/toolkit/ActivityIndicator.h"
#include "screens/toolkit/AlertController.h"
#include "tests/screens/PaymentsScreenFixture.h"
#include "tests/support/WireSamples.h"

#include <gtest/gtest.h>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QDate>
#include <QPlainTextEdit>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <vector>

namespace {

using client_lists_test::clientJson;
using client_lists_test::json;
using client_lists_test::paymentJson;

// What one input must report. The tests find the entry by the widget's object name, then compare
// its accessible name, role and read-only state with these fields.
struct Input {
    const char* name;  // the outlet
    QString label;     // the text of the label beside it
    QAccessible::Role role;
    bool readOnly = false;  // shown, read by a screen reader, not editable
};

constexpr auto kText = QAccessible::EditableText;
// Shared by steppers and date pickers, which both report the spin box role.
constexpr auto kSpin = QAccessible::SpinBox;
constexpr auto kList = QAccessible::List;
constexpr auto kSegments = QAccessible::PageTabList;

// Declared ahead because the two types need each other: ScreenCase::open takes the fixture, and
// the fixture takes ScreenCase as its parameter type.
class AccessibleScreensTest;

struct NamedList {
    const char* name;  // the table's outlet
    QString accessibleName;
};

// One row of the test table: how to reach a screen and what it must then show. The lists are
// complete in both directions, so a new field or table on a screen needs an entry here or its
// tests fail.
struct ScreenCase {
    const char* screen;
    // Holds either a lambda or a pointer to a fixture method without arguments; both are called as
    // open(*this).
    std::function<bool(AccessibleScreensTest&)> open;  // false when the screen did not show
    std::vector<Input> inputs;          // every input and segmented control the screen shows
    // The default lets a row for a screen without tables leave this part out.
    std::vector<NamedList> lists = {};  // every table the screen shows
};

// Whether the widget is one a user works (types into, taps, chooses in), as opposed to a label or
// a container; the parts of the toolkit's own controls (a stepper's buttons, a segment) and of Qt's
// (a spin box's line edit) count as their control.
bool isControl(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    // The parent is checked before the widget's own class. The line edit inside a spin box is a
    // QLineEdit too, and would otherwise be counted as a second control beside its spin box.
    if (qobject_cast<const Stepper*>(parent) || qobject_cast<const SegmentedControl*>(parent) ||
        qobject_cast<const QAbstractSpinBox*>(parent))
        return false;
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const Stepper*>(widget) ||
           qobject_cast<const SegmentedControl*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget);
}

// Narrows isControl() to what takes a value. Check boxes stay in, because QPushButton is the one
// button class taken out, and so do item views other than TableView, such as a list to pick from.
bool isInput(const QWidget* widget) {
    return isControl(widget) && !qobject_cast<const QPushButton*>(widget) &&
           !qobject_cast<const SegmentedControl*>(widget) &&
           !qobject_cast<const TableView*>(widget);
}

class AccessibleScreensTest : public PaymentsScreenFixture,
                              public ::testing::WithParamInterface<ScreenCase> {
public:
    // Registers the replies before any screen opens, so each opening method below can go straight
    // to its screen. The tables also need this data, since the tests expect at least one row in
    // them.
    AccessibleScreensTest() {
        const QDate today = QDate::currentDate();
        month = today.month();
        year = today.year();
        const auto clients =
            json::array({clientJson(12, "García López", "Lucía"), clientJson(20, "Ruiz", "Eva")});
        backend.on("GET", "/api/abonados/centro/3").reply(200, clients.dump());
        backend.on("GET", "/api/abonados/12")
            .reply(200, clientJson(12, "García López", "Lucía").dump());
        backend.on("GET", "/api/cuotas/12").reply(200, samples::receiptJson(45.5).dump());
        // Client 21 is not in the centre's list above. The reservation below refers to that id, so
        // this client is served alone.
        backend.on("GET", "/api/abonados/21").reply(200, clientJson(21, "Ruiz", "Luis").dump());
        backend.on("GET", "/api/equipamiento/centro/3")
            .reply(200,
                   json::array({samples::equipmentJson(
                                   5,
                                   json::array({samples::reservationJson(
                                       1, "2019-05-04T17:30:00", "2019-05-04T18:00:00", 5, 21)}),
                                   "Bicicleta estática", "Sala 2")})
                       .dump());
        // Two months are served: the current one, and the fixed 3/2019 that the payment detail
        // methods choose. The fixed month keeps texts such as "3/2019" the same whatever day the
        // tests run.
        for (const auto& [m, y] : {std::pair{month, year}, std::pair{3, 2019}}) {
            // The paid entry has id 1 and belongs to client 20; the pending one has id 0 and
            // belongs to client 12. The void test relies on that 1 in its DELETE path.
            servePaid(m, y, json::array({paymentJson(1, clientJson(20, "Ruiz", "Eva"), m, y)}));
            servePending(
                m, y, json::array({paymentJson(0, clientJson(12, "García López", "Lucía"), m, y)}));
        }
    }

    // Compares the exact class name of the top screen, so a subclass does not match. With no
    // screen on top it answers false, and the test then fails at its opening step without touching
    // a null pointer.
    bool shows(const char* className) {
        ViewController* top = driver().topScreen();
        return top && QLatin1String(top->metaObject()->className()) == QLatin1String(className);
    }
    bool scene(const QString& identifier, const char* className) {
        return openScene(identifier) && shows(className);
    }
    bool login() {
        openInitialScene();
        return shows("LoginViewController");
    }
    // Segment 0 is not tapped, as the screen is expected to start on it; 1 and 2 are tapped. The
    // class is the same for all three, so the expected inputs are what tell the segments apart.
    bool accountCreation(int segment) {
        if (!login()) return false;
        driver().tap("createAccountButton");
        if (segment > 0) driver().tapSegment("segmentedControl", segment);
        return shows("UserAccountCreationViewController");
    }
    bool clientDetails() {
        if (!scene("ClientsListControllers", "ClientsListControllers")) return false;
        // The pair is section and row, so this opens the first client, whose details and receipt
        // are served under id 12.
        driver().tapRow("tableView", {0, 0});
        return shows("ClientDetailsController");
    }
    bool equipmentDetails() {
        if (!scene("EquipmentListViewController", "EquipmentListViewController")) return false;
        driver().tapRow("tableView", {0, 0});
        return shows("EquipmentDetailsViewController");
    }
    bool newEquipment() {
        if (!scene("EquipmentListViewController", "EquipmentListViewController")) return false;
        driver().tapRightBarButton();
        return shows("EquipmentDetailsViewController");
    }
    // Goes through equipmentDetails(), so the screen below is in place before its bar button is
    // tapped; a failure there ends the attempt.
    bool reservation() {
        if (!equipmentDetails()) return false;
        driver().tapRightBarButton();
        return shows("ReservationViewController");
    }
    bool paidPayment() {
        // The paid row belongs to client 20, while the constructor serves a receipt for client 12
        // alone. The reply has to be registered before the row is tapped.
        backend.on("GET", "/api/cuotas/20").reply(200, samples::receiptJson(39.9).dump());
        if (!payments()) return false;
        chooseMonth(3, 2019);
        driver().tapRow("tableView", {0, 0});
        return shows("PaymentDetailsViewController");
    }
    bool payments() {
        openPayments();
        return shows("PaymentsViewController");
    }
    bool pendingPayments() {
        if (!payments()) return false;
        // Switching the segment stays on the same screen, so the class check can't prove the
        // switch. The table's expected name, "Pagos pendientes", does.
        driver().tapSegment("segmentController", PaymentsViewController::pendingSegment);
        return shows("PaymentsViewController");
    }
    bool monthPopup() {
        if (!payments()) return false;
        driver().tapRightBarButton();
        return shows("DateSelectionPopupController");
    }
    bool paymentDetails() {
        // openPendingOf() gives no result to test here, so the class check after the tap covers
        // both steps.
        openPendingOf(3, 2019);
        driver().tapRow("tableView", {0, 0});
        return shows("PaymentDetailsViewController");
    }

    // The controls of the screen on top and of its navigation bar that a user can reach.
    std::vector<QWidget*> reachableControls() {
        std::vector<QWidget*> controls;
        ViewController* top = driver().topScreen();
        QList<QWidget*> candidates = top->findChildren<QWidget*>();
        // A presented screen has no use of the navigation bar, so the bar's buttons are added just
        // for a screen that is not presented.
        if (!top->presentingViewController()) {
            // A screen may have no navigation controller, in which case its own widgets are the
            // whole list.
            if (NavigationController* stack = top->navigationController())
                candidates += stack->navigationBar()->findChildren<QWidget*>();
        }
        for (QWidget* widget : candidates) {
            // Visibility is judged relative to the window, which leaves out fields of a hidden
            // segment. Disabled controls are left out because Tab can't stop at them.
            if (isControl(widget) && widget->isVisibleTo(&window) && widget->isEnabled())
                controls.push_back(widget);
        }
        return controls;
    }

    int month = 0;
    int year = 0;
};

std::string describe(const QWidget* widget) {
    return std::string(widget->metaObject()->className()) + " " +
           widget->objectName().toStdString();
}

// A fatal ASSERT needs a void function, so this one records the failure and still returns the null
// pointer for its caller to deal with.
QAccessibleInterface* accessible(QWidget* widget) {
    QAccessibleInterface* found = QAccessible::queryAccessibleInterface(widget);
    EXPECT_TRUE(found) << widget->objectName().toStdString();
    return found;
}

// Checks in both directions: each input found on the screen must have an entry, and the count at
// the end catches entries that were not found. On the login screen, two entries must meet exactly
// two widgets.
TEST_P(AccessibleScreensTest, InputsAreNamedByTheirLabelsAndHaveTheirRoles) {
    const ScreenCase& c = GetParam();
    ASSERT_TRUE(c.open(*this));
    std::map<QString, const Input*> expected;
    // The map points into the parameter's own vector, which outlives the test body, so nothing is
    // copied.
    for (const Input& input : c.inputs) expected[QString::fromLatin1(input.name)] = &input;

    int found = 0;
    for (QWidget* widget : reachableControls()) {
        // A segmented control has no label beside it: its own name says what it chooses.
        if (!isInput(widget) && !qobject_cast<SegmentedControl*>(widget)) continue;
        ++found;
        const QString name = widget->objectName();
        SCOPED_TRACE(name.toStdString());
        const auto input = expected.find(name);
        // Has to be fatal, because the lines below dereference the iterator.
        ASSERT_NE(input, expected.end()) << "an input the table does not know";
        QAccessibleInterface* iface = accessible(widget);
        ASSERT_TRUE(iface);
        EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), input->second->label.toStdString());
        EXPECT_FALSE(iface->text(QAccessible::Name).isEmpty());
        EXPECT_EQ(iface->role(), input->second->role);
        // The control is enabled, so its interface must say so too. A field in view mode reports
        // readOnly instead, as the entry's last value demands.
        EXPECT_FALSE(iface->state().disabled);
        EXPECT_EQ(iface->state().readOnly, input->second->readOnly);
        if (auto* line = qobject_cast<QLineEdit*>(widget)) {
            // Guards against a field that passes its placeholder off as its name. With an empty
            // placeholder this holds through the non-empty check above.
            EXPECT_NE(iface->text(QAccessible::Name), line->placeholderText());
        }
    }
    EXPECT_EQ(found, static_cast<int>(c.inputs.size())) << "inputs listed but not shown";
}

TEST_P(AccessibleScreensTest, ButtonsAreNamedAndTheToolkitsControlsSayWhatTheyAre) {
    ASSERT_TRUE(GetParam().open(*this));
    for (QWidget* widget : reachableControls()) {
        SCOPED_TRACE(widget->objectName().toStdString());
        QAccessibleInterface* iface = accessible(widget);
        ASSERT_TRUE(iface);
        if (qobject_cast<QPushButton*>(widget)) {
            EXPECT_EQ(iface->role(), QAccessible::Button);
            EXPECT_FALSE(iface->text(QAccessible::Name).isEmpty());
            // The character is a back arrow for the eye; a screen reader should get the words
            // without it.
            EXPECT_FALSE(iface->text(QAccessible::Name).startsWith(QStringLiteral("‹")));
        } else if (auto* segments = qobject_cast<SegmentedControl*>(widget)) {
            EXPECT_EQ(iface->role(), QAccessible::PageTabList);
            // Fatal because the loop uses the child index on segments() as well, and a larger
            // child count would read past its end.
            ASSERT_EQ(iface->childCount(), segments->numberOfSegments());
            for (int i = 0; i < iface->childCount(); ++i) {
                EXPECT_EQ(iface->child(i)->role(), QAccessible::PageTab);
                EXPECT_EQ(iface->child(i)->text(QAccessible::Name), segments->segments()[i]);
                // Checked for both outcomes: the selected segment must report checked, and the
                // others must not.
                EXPECT_EQ(iface->child(i)->state().checked, i == segments->selectedSegmentIndex());
            }
        } else if (auto* stepper = qobject_cast<Stepper*>(widget)) {
            ASSERT_TRUE(iface->valueInterface());
            EXPECT_EQ(iface->valueInterface()->currentValue().toDouble(), stepper->value());
        } else if (auto* table = qobject_cast<TableView*>(widget)) {
            EXPECT_EQ(iface->role(), QAccessible::List);
            EXPECT_EQ(iface->childCount(), table->model()->rowCount());
            // An empty table would let the loop below pass without checking a single row.
            EXPECT_GT(iface->childCount(), 0);
            for (int i = 0; i < iface->childCount(); ++i)
                EXPECT_FALSE(iface->child(i)->text(QAccessible::Name).isEmpty()) << i;
        } else if (auto* date = qobject_cast<DatePicker*>(widget)) {
            EXPECT_EQ(iface->text(QAccessible::Value), date->text());
        }
    }
    // Indicators are not controls, so reachableControls() leaves them out and they are looked up
    // here. Hidden ones are included, and busy must follow isAnimating() in either state.
    for (ActivityIndicator* indicator : driver().topScreen()->findChildren<ActivityIndicator*>()) {
        QAccessibleInterface* iface = accessible(indicator);
        EXPECT_EQ(iface->role(), QAccessible::ProgressBar);
        EXPECT_FALSE(iface->text(QAccessible::Name).isEmpty());
        EXPECT_EQ(iface->state().busy, indicator->isAnimating());
    }
}

TEST_P(AccessibleScreensTest, TabFromTheFirstFieldStopsAtEveryControlOnceAndComesBack) {
    ASSERT_TRUE(GetParam().open(*this));
    // Qt gives keyboard focus to widgets of the active window, so the activation has to be
    // processed before setFocus() below can take effect.
    window.activateWindow();
    QApplication::processEvents();
    const std::vector<QWidget*> controls = reachableControls();
    ASSERT_FALSE(controls.empty());
    // The first field, else the first control of the screen.
    QWidget* first = nullptr;
    for (QWidget* widget : controls) {
        // Takes the first control at once, then swaps it for the first input if one follows. A
        // screen with no inputs, such as the main menu, keeps its first control.
        if (!first || (isInput(widget) && !isInput(first))) first = widget;
        if (isInput(first)) break;
    }
    first->setFocus(Qt::TabFocusReason);
    // The round is measured from this widget, so a refused focus has to end the test here.
    ASSERT_EQ(QApplication::focusWidget(), first);

    std::map<QWidget*, int> stops;
    // Bounds the walk in case the focus is caught in a circle that leaves out the first widget: 5
    // controls allow 14 presses.
    const int limit = static_cast<int>(controls.size()) * 2 + 4;
    bool back = false;
    for (int i = 0; i < limit && !back; ++i) {
        driver().pressKey(Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        ASSERT_TRUE(now);
        // The starting focus is not counted, but the return to it is. With controls A, B and C,
        // three presses land on B, C and A, which gives each a count of 1.
        ++stops[now];
        back = now == first;
    }
    EXPECT_TRUE(back) << "Tab did not come back to " << first->objectName().toStdString();
    // Indexing adds a zero for a control that was not visited, so a skipped control fails as 0 and
    // one visited twice as 2.
    for (QWidget* control : controls) EXPECT_EQ(stops[control], 1) << describe(control);
    for (const auto& [widget, count] : stops) {
        // The opposite check: a stop outside the list, such as an inner part of a stepper, fails
        // even when each control was visited once.
        EXPECT_NE(std::find(controls.begin(), controls.end(), widget), controls.end())
            << "Tab stopped at " << describe(widget);
    }
}

TEST_P(AccessibleScreensTest, TheWindowScreenListsAndDatesAreNamedAndRead) {
    const ScreenCase& c = GetParam();
    // Set before the screen opens, as the window's accessible name is expected to join the
    // screen's title and this one: "Abonados" would give "Abonados — Centro".
    window.setWindowTitle(QStringLiteral("Centro"));
    ASSERT_TRUE(c.open(*this));
    ViewController* top = driver().topScreen();
    const QString title = top->navigationItem()->title();
    // Both names come from the navigation item of the screen on top, so the check is limited to
    // screens that are not presented over another.
    if (!top->presentingViewController()) {
        // A frame named by the screen, the screen a panel of that name.
        EXPECT_EQ(accessible(&window)->role(), QAccessible::Window);
        EXPECT_EQ(accessible(&window)->text(QAccessible::Name),
                  title + QStringLiteral(" — Centro"));
        EXPECT_EQ(accessible(top)->role(), QAccessible::Pane);
        EXPECT_EQ(accessible(top)->text(QAccessible::Name), title);
    }
    int tables = 0;
    for (QWidget* widget : reachableControls()) {
        SCOPED_TRACE(widget->objectName().toStdString());
        QAccessibleInterface* iface = accessible(widget);
        if (qobject_cast<TableView*>(widget)) {
            ++tables;
            const auto list = std::find_if(c.lists.begin(), c.lists.end(), [&](const NamedList& l) {
                return widget->objectName() == QLatin1String(l.name);
            });
            // Stops before the end iterator is dereferenced below.
            ASSERT_NE(list, c.lists.end()) << "a list the table does not know";
            EXPECT_EQ(iface->text(QAccessible::Name).toStdString(),
                      list->accessibleName.toStdString());
        } else if (auto* date = qobject_cast<DatePicker*>(widget)) {
            // The date as shown, as its value and as its text, never a number.
            EXPECT_FALSE(date->text().isEmpty());
            ASSERT_TRUE(iface->valueInterface());
            EXPECT_EQ(iface->valueInterface()->currentValue().toString(), date->text());
            ASSERT_TRUE(iface->textInterface());
            // Reads the whole range from 0 to the character count, so a text cut short or with
            // extra characters fails.
            EXPECT_EQ(iface->textInterface()->text(0, iface->textInterface()->characterCount()),
                      date->text());
        }
    }
    // Catches a listed table that was not shown; the lookup above catches a shown table that was
    // not listed.
    EXPECT_EQ(tables, static_cast<int>(c.lists.size())) << "lists listed but not shown";
}

// Each row runs through all the parameterized tests above. The first string also becomes part of
// the test's name, so rows must still differ once spaces and punctuation are dropped. Several rows
// may open the same class in another state, as the two payment lists do.
const std::vector<ScreenCase> kScreens = {
    {"login",
     &AccessibleScreensTest::login,
     {{"usernameField", "Email", kText}, {"passwordField", "Contraseña", kText}}},
    {"account creation, personal data",
     [](AccessibleScreensTest& t) { return t.accountCreation(0); },
     {{"segmentedControl", "Mostrar datos", kSegments},
      {"nameField", "Nombre", kText},
      {"surnameField", "Apellidos", kText},
      {"bornDateField", "Fecha de nacimiento", kSpin},
      {"zipCodeFeld", "Código postal", kText},
      {"cityField", "Ciudad", kText},
      {"provinceField", "Provincia", kText},
      {"stateField", "País", kText}}},
    {"account creation, centre",
     [](AccessibleScreensTest& t) { return t.accountCreation(1); },
     {{"segmentedControl", "Mostrar datos", kSegments},
      {"centerNameField", "Nombre del centro", kText},
      {"centerTypeField", "Tipo de centro", kList},
      {"centerAddressField", "Dirección", kText},
      {"centerCityField", "Ciudad", kText},
      {"centerProvinceField", "Provincia", kText},
      {"centerCountryField", "País", kText},
      {"centerZipCodeField", "Código postal", kText},
      {"publicCenterField", "Centro público", QAccessible::CheckBox},
      {"centerPhoneNumberField", "Teléfono", kText},
      {"centerEmailField", "Email de contacto", kText}}},
    {"account creation, access",
     [](AccessibleScreensTest& t) { return t.accountCreation(2); },
     {{"segmentedControl", "Mostrar datos", kSegments},
      {"userEmailField", "Email", kText},
      {"userPassword1Field", "Contraseña", kText},
      {"userPassword2Field", "Repetir contraseña", kText}}},
    {"main menu",
     [](AccessibleScreensTest& t) {
         // A lambda, because scene() takes two arguments of its own and a plain method pointer
         // would leave them unset.
         return t.scene("MainMenuViewController", "MainMenuViewController");
     },
     {},
     {{"menuTableView", "Menú principal"}}},
    {"clients list",
     [](AccessibleScreensTest& t) {
         return t.scene("ClientsListControllers", "ClientsListControllers");
     },
     // The layout names the search field itself, more precisely than its label.
     {{"searchField", "Buscar abonado", kText}},
     {{"tableView", "Abonados"}}},
    {"client details",
     &AccessibleScreensTest::clientDetails,
     {{"nombre", "Nombre", kText},
      {"apellidos", "Apellidos", kText},
      {"fechaNacimiento", "Fecha de nacimiento", kSpin},
      {"numeroTelefono", "Número de teléfono", kText},
      {"email", "Email", kText},
      {"importeCuota", "Importe de la cuota mensual", kText},
      {"direccion", "Dirección", kText},
      {"ciudad", "Ciudad", kText},
      {"codigoPostal", "Código postal", kText},
      {"provincia", "Provincia", kText},
      {"pais", "País", kText},
      {"mandateTitular", "Titular de la cuenta", kText},
      {"mandateIban", "IBAN", kText},
      {"mandateFechaFirma", "Fecha de firma", kSpin}}},
    {"equipment list",
     [](AccessibleScreensTest& t) {
         return t.scene("EquipmentListViewController", "EquipmentListViewController");
     },
     {},
     {{"tableView", "Equipamiento"}}},
    {"new equipment",
     &AccessibleScreensTest::newEquipment,
     {{"equipmentNameField", "Nombre", kText},
      {"equipmentDescriptionField", "Descripción", kText}}},
    // In view mode the fields are read-only, not disabled.
    {"equipment details",
     &AccessibleScreensTest::equipmentDetails,
     {{"equipmentNameField", "Nombre", kText, true},
      {"equipmentDescriptionField", "Descripción", kText, true}},
     {{"reservationsTable", "Reservas"}}},
    {"reservation",
     &AccessibleScreensTest::reservation,
     {{"searchField", "Buscar abonado", kText},
      {"abonadoPickerLabel", "Abonado", kList},
      {"fromDatePicker", "Desde", kSpin},
      {"toDatePicker", "Hasta", kSpin}}},
    {"payments list",
     &AccessibleScreensTest::payments,
     {{"segmentController", "Mostrar pagos", kSegments}},
     {{"tableView", "Pagos realizados"}}},
    {"pending payments",
     &AccessibleScreensTest::pendingPayments,
     {{"segmentController", "Mostrar pagos", kSegments}},
     {{"tableView", "Pagos pendientes"}}},
    {"month popup",
     &AccessibleScreensTest::monthPopup,
     {{"monthStepper", "Mes", kSpin}, {"yearStepper", "Año", kSpin}}},
    {"payment details",
     &AccessibleScreensTest::paymentDetails,
     {{"amountDateField", "Mes del pago", kSpin}}},
    {"paid payment",
     &AccessibleScreensTest::paidPayment,
     {{"amountDateField", "Mes del pago", kSpin, true}}},
};

// Has no parameter, so its test runs once and not for each screen.
class ScreenAlertTest : public ScreenTestFixture {};

TEST_F(ScreenAlertTest, AScreensAlertTakesTheFocusIsReadAsAnAlertAndGivesTheFocusBack) {
    // The refusal is what brings up the alert, so it has to be in place before the sign-in is
    // sent.
    backend.on("POST", "/api/credenciales/login").reply(401, R"({"error": "no"})");
    openInitialScene();
    window.activateWindow();
    QApplication::processEvents();
    driver().type("usernameField", "ana@centro.es");
    driver().type("passwordField", "secreto1");
    auto* password = driver().widget<QLineEdit>("passwordField");
    // Typing leaves the focus in the password field. This is the starting point that the end of
    // the test compares with.
    ASSERT_TRUE(password && password->hasFocus());

    driver().pressKey(Qt::Key_Return);  // signs in, and is refused
    auto* alert = driver().topScreenAs<AlertController>();
    ASSERT_TRUE(alert);
    QAccessibleInterface* iface = accessible(alert);
    EXPECT_EQ(iface->role(), QAccessible::AlertMessage);
    EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), "Error");
    EXPECT_EQ(iface->text(QAccessible::Description).toStdString(),
              "No se ha podido autenticar en el sistema");
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focused);
    // Any widget inside the alert will do here; the next two checks pin it down as the default
    // button "Cerrar".
    EXPECT_TRUE(alert->isAncestorOf(focused));
    EXPECT_EQ(accessible(focused)->text(QAccessible::Name).toStdString(), "Cerrar");
    EXPECT_TRUE(accessible(focused)->state().defaultButton);

    driver().pressKey(Qt::Key_Tab);  // alone in the alert, the button keeps the focus
    EXPECT_EQ(QApplication::focusWidget(), focused);
    driver().pressKey(Qt::Key_Escape);
    EXPECT_FALSE(driver().alert());
    // The focus must return to the very field that had it before the alert, so the user can
    // correct the password at once.
    EXPECT_TRUE(password->hasFocus());
    EXPECT_EQ(backend.requests().size(), 1u);  // Escape closed the alert and signed in no more
}

// Reuses the replies and paidPayment() of the parameterized fixture. Its test is a TEST_F without
// a parameter, so GetParam() can't be used in it.
class ConfirmationTest : public AccessibleScreensTest {};

// Opens the confirmation three times: Escape, then Return on the starting button, then Tab and
// Space on the other. The first two must send nothing and give the focus back, because the next
// Space relies on it to open the alert again.
TEST_F(ConfirmationTest, AVoidsConfirmationStartsOnCancelarAndOnlyItsAnularVoids) {
    backend.on("DELETE", "/api/pagos/1").reply(200, "{}");
    ASSERT_TRUE(paidPayment());
    window.activateWindow();
    QApplication::processEvents();
    QPushButton* voidButton = driver().navigation()->navigationBar()->rightButton();
    ASSERT_EQ(voidButton->text().toStdString(), "Anular pago");
    voidButton->setFocus(Qt::TabFocusReason);
    // Opening the screen has already sent requests, so later checks compare with this count and
    // not with zero.
    const std::size_t before = backend.requests().size();

    driver().pressKey(Qt::Key_Space);  // the focused bar button, as a tap
    auto* alert = driver().topScreenAs<AlertController>();
    ASSERT_TRUE(alert);
    QAccessibleInterface* iface = accessible(alert);
    EXPECT_EQ(iface->role(), QAccessible::AlertMessage);
    EXPECT_EQ(iface->text(QAccessible::Name).toStdString(),
              "¿Anular el pago de Ruiz, Eva de 3/2019?");
    // The focus on the safe button; Tab goes to the other one and back, nowhere else.
    QWidget* focused = QApplication::focusWidget();
    // Kept as a pointer so that the second Tab can be shown to return to this same button and not
    // just to one with the same text.
    ASSERT_TRUE(focused && alert->isAncestorOf(focused));
    EXPECT_EQ(accessible(focused)->text(QAccessible::Name).toStdString(), "Cancelar");
    driver().pressKey(Qt::Key_Tab);
    EXPECT_EQ(accessible(QApplication::focusWidget())->text(QAccessible::Name).toStdString(),
              "Anular");
    driver().pressKey(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), focused);

    driver().pressKey(Qt::Key_Escape);  // cancels: nothing sent, the focus back on the button
    EXPECT_FALSE(driver().alert());
    EXPECT_EQ(backend.requests().size(), before);
    EXPECT_TRUE(voidButton->hasFocus());

    // Works because Escape put the focus back on the bar button; without that, Space would go
    // elsewhere and no alert would open.
    driver().pressKey(Qt::Key_Space);
    ASSERT_TRUE(driver().alert());
    driver().pressKey(Qt::Key_Return);  // "Cancelar" again: nothing is voided
    EXPECT_FALSE(driver().alert());
    EXPECT_EQ(backend.requests().size(), before);

    driver().pressKey(Qt::Key_Space);
    ASSERT_TRUE(driver().alert());
    // One Tab is enough, since each new alert starts on "Cancelar" and "Anular" is the next stop.
    driver().pressKey(Qt::Key_Tab);
    driver().pressKey(Qt::Key_Space);  // "Anular", chosen: the void is sent, once
    // Looks just at the requests sent after the count was taken. Others may follow the void, such
    // as a reload, so the test counts the DELETE line and not the total.
    const auto sent = requestLines(before);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "DELETE /api/pagos/1"), 1);
}

// GoogleTest finds this through the namespace of ScreenCase, so it has to stay beside that type.
// Failures then show the screen's name in place of raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.screen; }

// GoogleTest allows just letters, digits and underscores in these names, so the generator joins
// the words with capitals: "account creation, personal data" becomes
// "AccountCreationPersonalData".
INSTANTIATE_TEST_SUITE_P(EveryScreen, AccessibleScreensTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             std::string name;
                             // Starts true so that the first letter becomes a capital as well.
                             bool upper = true;
                             for (const char ch : std::string(info.param.screen)) {
                                 // The cast matters because std::isalnum is undefined for a
                                 // negative char, which a non-ASCII letter can be.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) {
                                     // Setting the flag again does no harm, so a comma followed by
                                     // a space still leads to one capital.
                                     upper = true;
                                     continue;
                                 }
                                 name += upper ? static_cast<char>(std::toupper(ch)) : ch;
                                 upper = false;
                             }
                             return name;
                         });

}  // namespace
