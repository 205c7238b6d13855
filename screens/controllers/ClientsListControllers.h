// SPDX-License-Identifier: Apache-2.0
#pragma once
// The centre's clients in alphabetical sections by the first character of their surnames, each
// row reading surnames, comma, first name. Reloaded from the backend on every appearance. A tap
// on a row opens the client ("clientDetailsSegue"); "Crear" opens the empty form
// ("createClientSegue"). The search field above the list keeps only the clients that contain its
// text (ClientSearch), in sections of their own; "Exportar" writes every client with its fee to
// a CSV file; "Importar" brings clients in from one ("importClientsSegue").

#include "model/Client.h"
#include "model/TypedId.h"
#include "screens/logic/ClientSearch.h"
#include "screens/logic/SurnameSections.h"
#include "screens/toolkit/TableView.h"
#include "screens/toolkit/TableViewDataSource.h"
#include "screens/toolkit/ViewController.h"

#include <QLineEdit>

#include <optional>

#include <vector>

class ClientsListControllers : public ViewController,
                               public TableViewDataSource,
                               public TableViewDelegate {
    Q_OBJECT

public:
    Outlet<TableView> tableView{this, "tableView"};
    Outlet<QLineEdit> searchField{this, "searchField"};

    // The centre's clients in the backend's order; those the search shows (the search's own,
    // until its next index), and their sections (the same instances).
    std::vector<ClientRef> clients;
    bool clientsLoaded = false;  // false while the last load failed: `clients` is then no list
    bool loadFailed = false;     // the last load was asked for and failed
    std::vector<const ClientRef*> shownClients;
    SurnameSections sections;
    ClientSearch search;
    // The signed-in user, taken from the stored session on each appearance.
    std::optional<UserId> userId;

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
    void searchChanged();
    void exportButtonTapped();
    // Opens a CSV file and, when it can be read, the import screen with it; otherwise says why.
    void importButtonTapped();
};
