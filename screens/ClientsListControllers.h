#pragma once
// The centre's clients in alphabetical sections by the first character of their surnames, each
// row reading surnames, comma, first name. Reloaded from the backend on every appearance. A tap
// on a row opens the client ("clientDetailsSegue"); "Crear" opens the empty form
// ("createClientSegue").

#include "model/Client.h"
#include "screens/SurnameSections.h"
#include "screens/toolkit/TableView.h"
#include "screens/toolkit/TableViewDataSource.h"
#include "screens/toolkit/ViewController.h"

#include <vector>

class ClientsListControllers : public ViewController,
                               public TableViewDataSource,
                               public TableViewDelegate {
    Q_OBJECT

public:
    Outlet<TableView> tableView{this, "tableView"};

    // The centre's clients in the backend's order, and their sections (the same instances).
    std::vector<ClientRef> clients;
    SurnameSections sections;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepare(Segue& segue, QObject* sender) override;

    int numberOfSections(TableView& tableView) override;
    QString titleForHeaderInSection(TableView& tableView, int section) override;
    int numberOfRowsInSection(TableView& tableView, int section) override;
    TableViewCell* cellForRowAt(TableView& tableView, const IndexPath& indexPath) override;
    void didSelectRowAt(TableView& tableView, const IndexPath& indexPath) override;

    void generateWordsDictionary();

public slots:
    void createButtonTapped();
};
