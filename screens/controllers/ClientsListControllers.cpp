// SPDX-License-Identifier: Apache-2.0
#include "screens/controllers/ClientsListControllers.h"

#include "screens/controllers/ClientDetailsController.h"
#include "screens/controllers/ClientImportController.h"
#include "screens/controllers/DesktopServices.h"
#include "screens/controllers/DialogHelper.h"
#include "screens/controllers/DocumentsFolder.h"
#include "screens/controllers/LoadFailure.h"
#include "screens/controllers/SegueSender.h"
#include "screens/controllers/WriteFile.h"
#include "screens/logic/CsvExport.h"
#include "screens/logic/LoadedFees.h"
#include "screens/logic/SignedInUser.h"
#include "screens/toolkit/NavigationItem.h"
#include "screens/toolkit/Segue.h"
#include "screens/toolkit/TableViewCell.h"
#include "screens/toolkit/ViewControllerRegistry.h"
#include "services/ClientsService.h"

#include <QFile>

// Loads the centre's clients whenever the screen is about to appear, and keeps them all in
// clients. Each search narrows them to shownClients, groups those into sections and reloads the
// table, whose callbacks read sections alone; searchChanged keeps the three in step. Exporting
// works on the whole list, whatever the search shows. A tapped client or an imported file travels
// to the next screen inside a SegueSender, which prepare unpacks.
REGISTER_VIEW_CONTROLLER(ClientsListControllers)

void ClientsListControllers::viewDidLoad() {
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    connect(searchField.get(), &QLineEdit::textChanged, this,
            &ClientsListControllers::searchChanged);
}

// Loading here and not in viewDidLoad means that clients created, changed or imported on the
// screens opened from this one show up on return.
void ClientsListControllers::viewWillAppear(bool) {
    navigationItem()->setRightBarButtonItem(
        BarButtonItem(QStringLiteral("Crear"), BarButtonItem::Style::plain, this,
                      &ClientsListControllers::createButtonTapped));
    // The last list stays on screen while the new one loads. Without a stored session there is no
    // user to ask for: nothing is sent and the list shows nothing.
    std::optional<std::vector<ClientRef>> loaded;
    userId = signedInUserId();
    if (userId) {
        if (const auto centerId = centerOf(*userId, this))
            loaded = loadedOrAlert(ClientsService::getClientsCenter(*centerId, *userId), this);
    }
    sections.clear();  // the old clients then go with the old list
    shownClients.clear();
    // Emptied before clients is replaced, so that the index holds nothing of the old list during
    // the exchange.
    search.index({});
    clientsLoaded = loaded.has_value();
    clients = loaded ? std::move(*loaded) : std::vector<ClientRef>{};
    search.index(clients);
    // A missing session is not a failed load, it just leaves the list empty. With a user, a centre
    // lookup that gave nothing counts as a failure as well.
    loadFailed = userId && !clientsLoaded;
    // Applies the text still in the search field to the new list and redraws the table.
    searchChanged();
}

void ClientsListControllers::searchChanged() {
    shownClients = search.matching(searchField->text().toStdString());
    generateWordsDictionary();
    QString emptyText;
    // clientsLoaded separates a centre without clients from a list that never arrived. After a
    // failure, or without a session, clients is empty too, so neither text is chosen.
    if (clientsLoaded && clients.empty())
        emptyText = QStringLiteral("Todavía no hay abonados");
    else if (shownClients.empty() && !clients.empty())
        emptyText = QStringLiteral("Ningún abonado coincide con la búsqueda");
    // The callback repeats the whole load, centre lookup included; viewWillAppear ignores its
    // argument.
    showListLoad(tableView, !loadFailed, emptyText, [this] { viewWillAppear(false); });
    tableView->reloadData();
}

void ClientsListControllers::generateWordsDictionary() {
    sections.generateWordsDictionary(shownClients);
}

void ClientsListControllers::exportButtonTapped() {
    const QString path = DesktopServices::chooseSaveFile(
        this, QStringLiteral("Exportar abonados"),
        inDocumentsFolder(QStringLiteral("abonados.csv")), QStringLiteral("CSV (*.csv)"));
    // An empty path means that no file was chosen.
    if (path.isEmpty()) return;
    // A list that could not be loaded is not written as an empty one.
    if (!clientsLoaded) {
        showLoadFailure(this, 0);
        return;
    }
    std::vector<ClientId> ids;
    ids.reserve(clients.size());
    // Taken from clients, not shownClients, so the fees cover the same full list that is written
    // below.
    for (const ClientRef& client : clients) ids.emplace_back(client->idAbonado);
    // The fallback id is not reached: clientsLoaded is true only if userId was set for that load.
    const auto fees = loadedOrAlert(loadFees(userId.value_or(UserId(0)), ids), this);
    // Without the fees no file is written at all, rather than one lacking them.
    if (!fees) return;
    exportFile(this, path, clientsCsv(clients, *fees));
}

void ClientsListControllers::importButtonTapped() {
    const QString path = DesktopServices::chooseOpenFile(
        this, QStringLiteral("Importar abonados"),
        QStringLiteral("CSV: una hoja de cálculo se puede guardar como CSV (*.csv)"));
    if (path.isEmpty()) return;
    const auto fail = [this](const QString& message) {
        DialogHelper::displayErrorDialogWithoutAction(QStringLiteral("Error"), message,
                                                      QStringLiteral("Cerrar"), this);
    };
    QFile opened(path);
    if (!opened.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("No se ha podido abrir el archivo"));
        return;
    }
    // Has to outlive the call below, since the string_view only points into these bytes.
    const QByteArray bytes = opened.readAll();
    auto file = std::make_shared<ImportFile>(readImportFile(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
    if (!file->error.empty()) {
        fail(QString::fromStdString(file->error));
        return;
    }
    // The sender lives on this stack frame, so prepare has to take the file out before
    // performSegue returns.
    SegueSender<ImportFile> sender(std::move(file));
    performSegue(QStringLiteral("importClientsSegue"), &sender);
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
    // clientAt tests both section and row, so an index path that no longer fits the sections gives
    // null instead of reading past the end.
    if (ClientRef client = sections.clientAt(indexPath.section, indexPath.row)) {
        cell->textLabel()->setText(QString::fromStdString(SurnameSections::rowText(*client)));
    }
    return cell;
}

void ClientsListControllers::didSelectRowAt(TableView&, const IndexPath& indexPath) {
    ClientRef client = sections.clientAt(indexPath.section, indexPath.row);
    if (!client) return;
    SegueSender<Client> sender(client);
    performSegue(QStringLiteral("clientDetailsSegue"), &sender);
}

void ClientsListControllers::createButtonTapped() {
    performSegue(QStringLiteral("createClientSegue"), this);
}

void ClientsListControllers::prepare(Segue& segue, QObject* sender) {
    // Recognised by the destination's type, not by the segue's name; qobject_cast gives null for
    // other controllers, and the code below then runs.
    if (auto* import = qobject_cast<ClientImportController*>(segue.destination())) {
        import->file = SegueSender<ImportFile>::recordOf(sender);
        return;
    }
    // Has to come before recordOf: createButtonTapped passes this controller itself as the sender,
    // not a SegueSender, so there is no client to take from it.
    if (segue.identifier() != QStringLiteral("clientDetailsSegue"))
        return;  // create mode: no client
    if (auto* details = qobject_cast<ClientDetailsController*>(segue.destination())) {
        details->client = SegueSender<Client>::recordOf(sender);
    }
}
