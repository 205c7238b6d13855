// SPDX-License-Identifier: Apache-2.0
// The login screen, the main menu and the three groups of the account creation screen.

#include "tests/screens/screenshots/ScreenshotFixture.h"

#include <chrono>

namespace {

// Takes pictures of what can be seen before and just after signing in. Login fills the fields
// without tapping the button, MainMenu goes through the fixture's sign-in, and AccountCreation
// fills one form group by group, saving after each. No account is created, as the form is never
// sent.
TEST_F(ScreenshotFixture, Login) {
    driver().type("usernameField", demoEmail());
    driver().type("passwordField", demoPassword());
    save("login");
}

TEST_F(ScreenshotFixture, MainMenu) {
    signInAsDemoManager();
    save("main-menu");
}

TEST_F(ScreenshotFixture, AccountCreation) {
    driver().tap("createAccountButton");
    const struct {
        const char* field;
        const char* text;
    } personal[] = {{"nameField", "Ana"},        {"surnameField", "Pérez García"},
                    {"zipCodeFeld", "28001"},    {"cityField", "Madrid"},
                    {"provinceField", "Madrid"}, {"stateField", "España"}};
    for (const auto& entry : personal) driver().type(entry.field, QString::fromUtf8(entry.text));
    // Noon and not midnight: a shift of less than twelve hours between time zones still leaves 15
    // June 1985.
    driver().setDate("bornDateField", std::chrono::sys_days(std::chrono::year(1985) / 6 / 15) +
                                          std::chrono::hours(12));
    save("account-creation-personal");

    // The segment is tapped before its fields are filled, so each picture shows the group just
    // completed: 0 is the personal data shown at first, 1 the centre and 2 the access data.
    driver().tapSegment("segmentedControl", 1);
    const struct {
        const char* field;
        const char* text;
    } center[] = {{"centerNameField", "Gimnasio Sol"},
                  {"centerAddressField", "Calle Mayor 1"},
                  {"centerCityField", "Madrid"},
                  {"centerProvinceField", "Madrid"},
                  {"centerCountryField", "España"},
                  {"centerZipCodeField", "28013"},
                  {"centerPhoneNumberField", "910 000 000"},
                  {"centerEmailField", "info@gimnasiosol.es"}};
    // The texts are narrow literals with accents, hence the explicit conversion from UTF-8.
    for (const auto& entry : center) driver().type(entry.field, QString::fromUtf8(entry.text));
    driver().setSwitch("publicCenterField", true);
    save("account-creation-centre");

    driver().tapSegment("segmentedControl", 2);
    driver().type("userEmailField", QStringLiteral("ana@gimnasiosol.es"));
    driver().type("userPassword1Field", QStringLiteral("secreto"));
    driver().type("userPassword2Field", QStringLiteral("secreto"));
    save("account-creation-access");
}

}  // namespace
