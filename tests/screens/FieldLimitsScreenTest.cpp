// SPDX-License-Identifier: Apache-2.0
// Every text field of a form takes no more than the backend stores for its member, counted in
// characters (code points) as the backend counts them; typing or pasting beyond says so.

#include "screens/controllers/TextLimits.h"
#include "tests/screens/ScreenTestFixture.h"
#include "tests/support/WireSamples.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>

#include <cstddef>
#include <string>

namespace {

enum class Form { login, account, client, equipment };

struct LimitedField {
    Form form;
    const char* field;
    int segment;  // the account form's group showing the field; -1 elsewhere
    std::size_t longest;
};

const LimitedField kFields[] = {
    {Form::login, "usernameField", -1, 254},
    {Form::login, "passwordField", -1, 256},
    {Form::account, "nameField", 0, 100},
    {Form::account, "surnameField", 0, 150},
    {Form::account, "zipCodeFeld", 0, 10},
    {Form::account, "cityField", 0, 100},
    {Form::account, "provinceField", 0, 100},
    {Form::account, "stateField", 0, 100},
    {Form::account, "centerNameField", 1, 200},
    {Form::account, "centerAddressField", 1, 200},
    {Form::account, "centerCityField", 1, 100},
    {Form::account, "centerProvinceField", 1, 100},
    {Form::account, "centerCountryField", 1, 100},
    {Form::account, "centerZipCodeField", 1, 10},
    {Form::account, "centerPhoneNumberField", 1, 30},
    {Form::account, "centerEmailField", 1, 200},
    {Form::account, "userEmailField", 2, 254},
    {Form::account, "userPassword1Field", 2, 256},
    {Form::account, "userPassword2Field", 2, 256},
    {Form::client, "nombre", -1, 100},
    {Form::client, "apellidos", -1, 150},
    {Form::client, "direccion", -1, 200},
    {Form::client, "ciudad", -1, 100},
    {Form::client, "provincia", -1, 100},
    {Form::client, "pais", -1, 100},
    {Form::client, "numeroTelefono", -1, 30},
    {Form::client, "email", -1, 254},
    {Form::client, "codigoPostal", -1, 10},
    {Form::equipment, "equipmentNameField", -1, 100},
    {Form::equipment, "equipmentDescriptionField", -1, 2000},
};

class FieldLimitsScreenTest : public ScreenTestFixture {
protected:
    FieldLimitsScreenTest() {
        storeSession(7, "ana@centro.es", "secreto");
        backend.on("GET", "/api/centros/usuario/7").reply(200, samples::centerJson(3).dump());
        backend.on("GET", "/api/abonados/centro/3").reply(200, "[]");
        backend.on("GET", "/api/equipamiento/centro/3").reply(200, "[]");
    }

    void open(Form form) {
        switch (form) {
            case Form::login: openInitialScene(); return;
            case Form::account:
                openInitialScene();
                driver().tap("createAccountButton");
                return;
            case Form::client:
                openScene(QStringLiteral("ClientsListControllers"));
                driver().tapRightBarButton();  // "Crear"
                return;
            case Form::equipment:
                openScene(QStringLiteral("EquipmentListViewController"));
                driver().tapRightBarButton();  // "Crear"
                return;
        }
    }

    void openAt(const LimitedField& limited) {
        open(limited.form);
        if (limited.segment >= 0) driver().tapSegment("segmentedControl", limited.segment);
    }

    // Characters of two UTF-8 bytes each: the limit counts characters, not bytes.
    static QString letters(std::size_t count) { return QString(static_cast<int>(count), u'ñ'); }
};

TEST_F(FieldLimitsScreenTest, EachFieldTakesItsLimitAndSaysSoWhenTypedBeyond) {
    for (const LimitedField& limited : kFields) {
        SCOPED_TRACE(limited.field);
        openAt(limited);
        driver().type(limited.field, letters(limited.longest) + QStringLiteral("z"));
        ASSERT_TRUE(isErrorAlert(driver().alert(), textLimitMessage(limited.longest), "Cerrar"));
        EXPECT_EQ(
            driver().alert()->message.toStdString(),
            "Este campo admite como máximo " + std::to_string(limited.longest) + " caracteres");
        driver().closeAlert();
        EXPECT_EQ(driver().text(limited.field), letters(limited.longest));
    }
}

TEST_F(FieldLimitsScreenTest, TypingUpToTheLimitSaysNothing) {
    for (const LimitedField& limited : kFields) {
        SCOPED_TRACE(limited.field);
        openAt(limited);
        driver().type(limited.field, letters(limited.longest));
        EXPECT_FALSE(driver().alert());
        EXPECT_EQ(driver().text(limited.field), letters(limited.longest));
    }
}

TEST_F(FieldLimitsScreenTest, APasteBeyondTheLimitIsCutToItAndSaysSo) {
    open(Form::equipment);
    driver().type("equipmentDescriptionField", QStringLiteral("Sala 1. "));
    QApplication::clipboard()->setText(letters(2000));
    driver().widget<QLineEdit>("equipmentDescriptionField")->setFocus();
    driver().pressKey(Qt::Key_End);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(isErrorAlert(driver().alert(), textLimitMessage(2000), "Cerrar"));
    driver().closeAlert();
    EXPECT_EQ(driver().text("equipmentDescriptionField"),
              QStringLiteral("Sala 1. ") + letters(2000 - 8));
}

}  // namespace
