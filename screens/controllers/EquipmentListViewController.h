// SPDX-License-Identifier: Apache-2.0
#pragma once
// The centre's equipment items, one row each in the backend's order, with a "Crear" button.
// Every appearance fetches the list afresh; a tapped row opens the item's details, "Crear" opens
// the same details screen empty, for a new item.

#include "model/Equipment.h"
#include "screens/toolkit/TableView.h"
#include "screens/toolkit/TableViewDataSource.h"
#include "screens/toolkit/ViewController.h"

#include <vector>

class EquipmentListViewController : public ViewController,
                                    public TableViewDataSource,
                                    public TableViewDelegate {
    Q_OBJECT

public:
    Outlet<TableView> tableView{this, "tableView"};

    // The items shown, in list order; replaced on every appearance. The details screen is handed
    // these very instances.
    std::vector<EquipmentRef> equipments;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepare(Segue& segue, QObject* sender) override;

    int numberOfSections(TableView& tableView) override;
    int numberOfRowsInSection(TableView& tableView, int section) override;
    TableViewCell* cellForRowAt(TableView& tableView, const IndexPath& indexPath) override;
    void didSelectRowAt(TableView& tableView, const IndexPath& indexPath) override;

public slots:
    void createButtonTapped();
};
