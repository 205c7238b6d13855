// SPDX-License-Identifier: Apache-2.0
// The required-field, e-mail and phone number checks and the standard alert they show.

#include "screens/controllers/FormValidator.h"
#include "screens/toolkit/ViewController.h"
#include "tests/screens/ScreenDriver.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// A bare screen with one text field, shown in a window.
class FormValidatorTest : public ::testing::Test {
protected:
    FormValidatorTest() : screen(new ViewController), field(new QLineEdit(screen)) {
        field->setObjectName(QStringLiteral("field"));
        (new QVBoxLayout(screen))->addWidget(field);
        window.setRootViewController(screen);
        driver.emplace(window);
    }

    Window window;
    ViewController* screen;
    QLineEdit* field;
    std::optional<ScreenDriver> driver;
};

TEST_F(FormValidatorTest, ARequiredFieldPassesWithAnyTextThatIsNotBlank) {
    for (const char* typed : {"Ana", "  x  ", "\tñ\n", "."}) {
        SCOPED_TRACE(typed);
        field->setText(QString::fromUtf8(typed));
        EXPECT_TRUE(FormValidator::validateRequiredTextFieldAndDisplayAlert(
            field, "Nombre del usuario", screen));
        EXPECT_FALSE(driver->alert());
        EXPECT_EQ(field->text(), QString::fromUtf8(typed));  // checked, not trimmed
    }
}

TEST_F(FormValidatorTest, ABlankRequiredFieldIsAsEmptyAsAnEmptyOne) {
    for (const char* typed : {" ", "   ", "\t", " \t \r\n"}) {
        SCOPED_TRACE(typed);
        field->setText(QString::fromUtf8(typed));
        EXPECT_FALSE(FormValidator::validateRequiredTextFieldAndDisplayAlert(
            field, "Nombre del usuario", screen));
        ASSERT_TRUE(
            isErrorAlert(driver->alert(), "El campo Nombre del usuario es requerido", "Cerrar"));
        driver->closeAlert();
    }
}

TEST_F(FormValidatorTest, AnEmptyRequiredFieldNamesItselfInTheStandardAlert) {
    field->clear();
    EXPECT_FALSE(FormValidator::validateRequiredTextFieldAndDisplayAlert(
        field, "Nombre del usuario", screen));
    // The alert is up already: the check did not wait for the user.
    ASSERT_TRUE(
        isErrorAlert(driver->alert(), "El campo Nombre del usuario es requerido", "Cerrar"));
}

TEST_F(FormValidatorTest, AnAbsentFieldCountsAsEmpty) {
    EXPECT_FALSE(FormValidator::validateRequiredTextFieldAndDisplayAlert(nullptr, "País del centro",
                                                                         screen));
    EXPECT_EQ(driver->alert()->message, "El campo País del centro es requerido");
    driver->closeAlert();
    EXPECT_FALSE(FormValidator::validateEmailAddressAndDisplayAlert(nullptr, screen));
    EXPECT_EQ(driver->alert()->message, "El email introducido no es válido");
}

TEST(EmailPatternTest, AcceptsAndRefusesAsThePatternSays) {
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {
        {"Az09._%+-x@example.es", true},    // every allowed kind before the at sign
        {"ana@centro.museum", true},        // a last part of six letters
        {"ana@a..b.es", true},              // consecutive dots in the domain
        {"ana@-centro.es", true},           // a domain beginning with a minus sign
        {"ana@mail.centro.example", true},  // several labels: the last dot before the letters
        {"ANA@CENTRO.ES", true},
        {"ana lopez@centro.es", false},  // a blank
        {" ana@centro.es", false},       // a blank in front: the whole text must match
        {"ana@centro.es ", false},
        {"ana.centro.es", false},    // no at sign
        {"ana@b@centro.es", false},  // two at signs
        {"ana@centro.e", false},     // a last part of one letter
        {"ana@centro.e5", false},    // a digit in the last part
        {"anñ@centro.es", false},    // a non-ASCII letter before the at sign
        {"ana@cént.es", false},      // ... in the domain
        {"ana@centro.és", false},    // ... in the last part
        {"", false},
        {"@centro.es", false},
        {"ana@.es", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormValidator::isEmailAddress(QString::fromUtf8(c.text)), c.accepted) << c.text;
    }
}

TEST(EmailPatternTest, TheLastPartHoldsTwoToSixtyFourLetters) {
    const QString base = QStringLiteral("ana@centro.");
    EXPECT_TRUE(FormValidator::isEmailAddress(base + QString(64, QChar('a'))));
    EXPECT_FALSE(FormValidator::isEmailAddress(base + QString(65, QChar('a'))));
}

TEST_F(FormValidatorTest, AFailedEmailCheckShowsItsAlertAndAPassingOneNone) {
    field->setText(QStringLiteral("ana@centro.es"));
    EXPECT_TRUE(FormValidator::validateEmailAddressAndDisplayAlert(field, screen));
    EXPECT_FALSE(driver->alert());
    field->setText(QStringLiteral("ana@centro"));
    EXPECT_FALSE(FormValidator::validateEmailAddressAndDisplayAlert(field, screen));
    ASSERT_TRUE(isErrorAlert(driver->alert(), "El email introducido no es válido", "Cerrar"));
}

TEST(PhoneNumberTest, OnlyDigitsAndBlanksAfterAtMostOneLeadingPlus) {
    const struct {
        const char* text;
        bool accepted;
    } cases[] = {
        {"611222333", true},
        {"+34 611 222 333", true},
        {"611 22 23 33", true},
        {" 611222333 ", true},
        {"+34611222333", true},
        {"", false},
        {" ", false},
        {"+", false},
        {"++34611", false},
        {"34+611", false},
        {"611-222-333", false},
        {"(91) 555", false},
        {"611.222.333", false},
        {"611222333x", false},
        {"\u0666\u0661\u0661", false},
        {"\t611", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormValidator::isPhoneNumber(QString::fromUtf8(c.text)), c.accepted) << c.text;
    }
}

TEST_F(FormValidatorTest, TheOtherChecksShowTheirOwnMessages) {
    field->setText(QStringLiteral("611-222"));
    EXPECT_FALSE(FormValidator::validatePhoneNumberAndDisplayAlert(field, screen));
    ASSERT_TRUE(driver->alert());
    EXPECT_EQ(driver->alert()->message, "El número de teléfono no es válido");
    EXPECT_EQ(driver->alert()->button, "Cerrar");
    driver->closeAlert();

    field->setText(QStringLiteral("info@centro"));
    EXPECT_FALSE(FormValidator::validateEmailAddressAndDisplayAlert(
        field, screen, QStringLiteral("El email de contacto del centro no es válido")));
    ASSERT_TRUE(driver->alert());
    EXPECT_EQ(driver->alert()->message, "El email de contacto del centro no es válido");
    driver->closeAlert();

    field->setText(QStringLiteral("+34 611 222 333"));
    EXPECT_TRUE(FormValidator::validatePhoneNumberAndDisplayAlert(field, screen));
    EXPECT_FALSE(driver->alert());
}

}  // namespace
