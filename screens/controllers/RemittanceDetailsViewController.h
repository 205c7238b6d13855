// SPDX-License-Identifier: Apache-2.0
#pragma once
// One remittance: its debits with their states, "Marcar como cobrada" (from the collection day
// on, while it is sent), "Guardar fichero" (the file for the bank, again), and a debit not yet
// returned opens "Registrar devolución".

#include "model/Remittance.h"
#include "model/TypedId.h"
#include "screens/toolkit/TableView.h"
#include "screens/toolkit/TableViewDataSource.h"
#include "screens/toolkit/ViewController.h"
#include "services/SaveKeys.h"

#include <QLabel>
#include <QPushButton>

#include <cstdint>
#include <optional>

class RemittanceDetailsViewController : public ViewController,
                                        public TableViewDataSource,
                                        public TableViewDelegate {
    Q_OBJECT

public:
    Outlet<QLabel> summaryLabel{this, "summaryLabel"};
    Outlet<TableView> tableView{this, "tableView"};
    Outlet<QPushButton> collectedButton{this, "collectedButton"};
    Outlet<QPushButton> saveFileButton{this, "saveFileButton"};

    std::int64_t idRemesa = 0;        // set before the screen loads
    std::optional<Remittance> shown;  // as last loaded

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepare(Segue& segue, QObject* sender) override;

    int numberOfSections(TableView& tableView) override;
    int numberOfRowsInSection(TableView& tableView, int section) override;
    TableViewCell* cellForRowAt(TableView& tableView, const IndexPath& indexPath) override;
    void didSelectRowAt(TableView& tableView, const IndexPath& indexPath) override;

public slots:
    void collectedButtonTapped();
    void saveFileButtonTapped();

private:
    void load();
    std::optional<UserId> userId;
    std::size_t selectedDebit = 0;
    SaveKeys saveKeys;
};
