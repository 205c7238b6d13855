// SPDX-License-Identifier: Apache-2.0
#pragma once
// The centre's remittances of direct debits ("Cobros"), newest first: month, collection day,
// debits, total and state. A row opens the remittance's debits; "Datos" the centre's creditor
// data.

#include "model/Remittance.h"
#include "screens/toolkit/TableView.h"
#include "screens/toolkit/TableViewDataSource.h"
#include "screens/toolkit/ViewController.h"

#include <vector>

class RemittancesViewController : public ViewController,
                                  public TableViewDataSource,
                                  public TableViewDelegate {
    Q_OBJECT

public:
    Outlet<TableView> tableView{this, "tableView"};

    std::vector<Remittance> remittances;  // as last loaded

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepare(Segue& segue, QObject* sender) override;

    int numberOfSections(TableView& tableView) override;
    int numberOfRowsInSection(TableView& tableView, int section) override;
    TableViewCell* cellForRowAt(TableView& tableView, const IndexPath& indexPath) override;
    void didSelectRowAt(TableView& tableView, const IndexPath& indexPath) override;

public slots:
    void creditorDataTapped();

private:
    std::int64_t selectedRemittance = 0;
};
