/*
 * Fills the client table from the backend whenever the screen is about to appear, and passes a
 * tapped client on to the next screen. viewDidLoad makes this object the table's data source and
 * delegate. On each appearance the clients are loaded first, then grouped by SurnameSections, and
 * the table is reloaded last, because its callbacks read the sections and not the client list. A
 * tap travels as a SegueSender through performSegue to prepare, which puts the client into the
 * details controller.
 */
#include "screens/ClientsListControllers.h"

#include "screens/ClientDetailsController.h"
#include "screens/SegueSender.h"
#include "screens/SignedInUser.h"
#include "screens/toolkit/NavigationItem.h"
#include "screens/toolkit/Segue.h"
#include "screens/toolkit/TableViewCell.h"
#include "screens/toolkit/ViewControllerRegistry.h"
#include "services/CenterService.h"
#include "services/ClientsService.h"

REGISTER_VIEW_CONTROLLER(ClientsListControllers)

void ClientsListControllers::viewDidLoad() {
    tableView->setDataSource(this);
    tableView->setDelegate(this);
}

void ClientsListControllers::viewWillAppear(bool) {
    navigationItem()->setRightBarButtonItem(
        BarButtonItem(QStringLiteral("Crear"), BarButtonItem::Style::plain, this,
                      &ClientsListControllers::createButtonTapped));
    // Without a stored session there is no user to ask for: nothing is sent, the list is empty.
    sections.clear();  // the old clients then go with the old list
    clients.clear();
    // The user id is needed twice here: to find the centre, and again beside the centre's id to
    // ask for its clients.
    if (const auto userId = signedInUserId()) {
        const CenterId centerId(CenterService::getCenter(*userId)->idCentro);
        clients = ClientsService::getClientsCenter(centerId, *userId);
    }
    // Runs even when nothing was loaded, so the sections always match clients before the table
    // asks for its rows.
    generateWordsDictionary();
    tableView->reloadData();
}

void ClientsListControllers::generateWordsDictionary() {
    sections.generateWordsDictionary(clients);
}

int ClientsListControllers::numberOfSections(TableView&) { return sections.numberOfSections(); }

QString ClientsListControllers::titleForHeaderInSection(TableView&, int section) {
    return QString::fromStdString(sections.titleForHeaderInSection(section));
}

int ClientsListControllers::numberOfRowsInSection(TableView&, int section) {
    return sections.numberOfRowsInSection(section);
}

TableViewCell* ClientsListControllers::cellForRowAt(TableView& table, const IndexPath& indexPath) {
    TableViewCell* cell = table.dequeueReusableCell(QStringLiteral("clientCell"));
    if (ClientRef client = sections.clientAt(indexPath.section, indexPath.row)) {
        cell->textLabel()->setText(QString::fromStdString(SurnameSections::rowText(*client)));
    }
    return cell;
}

void ClientsListControllers::didSelectRowAt(TableView&, const IndexPath& indexPath) {
    // The index path is resolved through the sections, since rows are numbered within a section
    // and do not follow the order of clients.
    ClientRef client = sections.clientAt(indexPath.section, indexPath.row);
    if (!client) return;
    SegueSender<Client> sender(client);
    performSegue(QStringLiteral("clientDetailsSegue"), &sender);
}

void ClientsListControllers::createButtonTapped() {
    performSegue(QStringLiteral("createClientSegue"), this);
}

// The identifier is checked before the sender is touched: createButtonTapped passes the controller
// itself as sender, which recordOf must not be given.
void ClientsListControllers::prepare(Segue& segue, QObject* sender) {
    if (segue.identifier() != QStringLiteral("clientDetailsSegue"))
        return;  // create mode: no client
    if (auto* details = qobject_cast<ClientDetailsController*>(segue.destination())) {
        details->client = SegueSender<Client>::recordOf(sender);
    }
}
