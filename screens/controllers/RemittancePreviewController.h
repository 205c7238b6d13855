// SPDX-License-Identifier: Apache-2.0
#pragma once
// The remittance a month's pending fees would make, before it is made: the clients it includes
// with their amounts, the total, those it leaves out and why (worked out here from each client's
// mandate and fee and the month's debits already sent, by the backend's rules), and the
// collection day, the first TARGET business day at least two business days ahead unless changed.
// "Generar" asks where to save the file, makes the remittance, saves its file and tells what
// the backend made.

#include "model/Payment.h"
#include "model/TypedId.h"
#include "screens/logic/RemittancePreview.h"
#include "screens/toolkit/DatePicker.h"
#include "screens/toolkit/TableView.h"
#include "screens/toolkit/TableViewDataSource.h"
#include "screens/toolkit/ViewController.h"
#include "services/SaveKeys.h"

#include <QLabel>
#include <QPushButton>

#include <cstdint>
#include <optional>
#include <vector>

class RemittancePreviewController : public ViewController, public TableViewDataSource {
    Q_OBJECT

public:
    Outlet<TableView> tableView{this, "tableView"};
    Outlet<QLabel> totalLabel{this, "totalLabel"};
    Outlet<DatePicker> collectionDatePicker{this, "collectionDatePicker"};
    Outlet<QPushButton> generateButton{this, "generateButton"};

    // Set before the screen loads.
    std::optional<UserId> userId;
    std::optional<CenterId> centerId;
    std::int64_t month = 0;
    std::int64_t year = 0;
    std::vector<PaymentRef> pending;

    std::optional<RemittancePreview> preview;  // nothing when it could not be worked out

    void viewDidLoad() override;

    int numberOfSections(TableView& tableView) override;
    QString titleForHeaderInSection(TableView& tableView, int section) override;
    int numberOfRowsInSection(TableView& tableView, int section) override;
    TableViewCell* cellForRowAt(TableView& tableView, const IndexPath& indexPath) override;

public slots:
    void generateButtonTapped();

private:
    std::optional<RemittancePreview> workOut();
    // The preview worked out again and shown, with its total.
    void showPreview();
    SaveKeys saveKeys;
};
