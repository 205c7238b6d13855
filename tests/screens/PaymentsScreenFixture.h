// SPDX-License-Identifier: Apache-2.0
#pragma once
// The payments list reached as the manager reaches it (main menu, "Pagos"), signed in as user 7
// of centre 3, with the month chosen through the month selection popup.

#include "screens/controllers/DateSelectionPopupController.h"
#include "screens/controllers/PaymentsViewController.h"
#include "screens/toolkit/Stepper.h"
#include "tests/screens/ClientListsTestSupport.h"
#include "tests/screens/ScreenTestFixture.h"

#include <QDate>

#include <string>
#include <utility>

class PaymentsScreenFixture : public ScreenTestFixture {
protected:
    PaymentsScreenFixture() {
        storeSession(7, "ana@centro.es", "secreto");
        backend.on("GET", "/api/centros/usuario/7").reply(200, samples::centerJson(3).dump());
        // The month the list opens with (or the next, should one begin meanwhile) and the months
        // the tests choose have no payments until a test says otherwise, and nobody owes.
        for (const QDate& day : {QDate::currentDate(), QDate::currentDate().addDays(1)}) {
            servePaid(day.month(), day.year(), client_lists_test::json::array());
            servePending(day.month(), day.year(), client_lists_test::json::array());
            serveEmptySummary(day.month(), day.year());
        }
        for (const auto& [month, year] : {std::pair{3, 2019}, std::pair{12, 2018}}) {
            servePaid(month, year, client_lists_test::json::array());
            serveEmptySummary(month, year);
        }
        backend.on("GET", "/api/pagos/deudas/3").reply(200, "[]");
    }

    static std::string paidPath(int month, int year) {
        return "/api/pagos/abonados/3/" + std::to_string(month) + "/" + std::to_string(year);
    }
    static std::string pendingPath(int month, int year) {
        return "/api/pagos/pendientes/3/" + std::to_string(month) + "/" + std::to_string(year);
    }
    void servePaid(int month, int year, const client_lists_test::json& payments) {
        backend.on("GET", paidPath(month, year)).reply(200, payments.dump());
    }
    void servePending(int month, int year, const client_lists_test::json& payments) {
        backend.on("GET", pendingPath(month, year)).reply(200, payments.dump());
    }
    void serveEmptySummary(int month, int year) {
        backend
            .on("GET", "/api/pagos/resumen/3/" + std::to_string(month) + "/" + std::to_string(year))
            .reply(200,
                   R"({"pagados": 0, "importePagado": 0, "pendientes": 0, "importePendiente": 0})");
    }

    PaymentsViewController* openPayments() {
        openScene(QStringLiteral("MainMenuViewController"));
        driver().tapRow("menuTableView", {0, 2});
        auto* payments = driver().topScreenAs<PaymentsViewController>();
        EXPECT_TRUE(payments);
        return payments;
    }

    // "Cambiar mes", the steppers moved to that month and year, then the popup's button.
    void chooseMonth(int month, int year) {
        driver().tapRightBarButton();
        ASSERT_TRUE(driver().topScreenAs<DateSelectionPopupController>());
        stepTo("monthStepper", month);
        stepTo("yearStepper", year);
        driver().tap("submitButton");
        ASSERT_TRUE(driver().topScreenAs<PaymentsViewController>());
    }

    // The payments list of that month, its pending segment shown.
    PaymentsViewController* openPendingOf(int month, int year) {
        PaymentsViewController* payments = openPayments();
        chooseMonth(month, year);
        driver().tapSegment("segmentController", PaymentsViewController::pendingSegment);
        return payments;
    }

private:
    void stepTo(const QString& stepper, int value) {
        const auto current = [&] {
            return static_cast<int>(driver().widget<Stepper>(stepper)->value());
        };
        for (int guard = 0; guard < 10000; ++guard) {
            const int shown = current();
            if (shown == value) return;
            driver().tapStepper(stepper, shown < value);
            if (current() == shown) break;  // at a bound
        }
        ADD_FAILURE() << stepper.toStdString() << " cannot reach " << value;
    }
};
