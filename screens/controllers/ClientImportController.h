// SPDX-License-Identifier: Apache-2.0
#pragma once
// A spreadsheet's clients brought into the centre. The list hands over the file it read; the
// screen shows which field each column brings in, and the manager may change that or leave a
// column out. "Comprobar" asks the backend what it would make of every row without storing
// anything, and shows "312 nuevos · 4 ya existen · 3 con errores" with the rows at fault;
// "Importar 312 abonados" then stores the new ones and goes back to the list, which shows them.

#include "model/ClientImport.h"
#include "model/TypedId.h"
#include "screens/logic/ImportReader.h"
#include "screens/toolkit/ViewController.h"
#include "services/Loaded.h"
#include "services/SaveKeys.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QComboBox;

class ClientImportController : public ViewController {
    Q_OBJECT

public:
    Outlet<QLabel> fileLabel{this, "fileLabel"};
    Outlet<QWidget> matchForm{this, "matchForm"};
    Outlet<QPushButton> checkButton{this, "checkButton"};
    Outlet<QLabel> summaryLabel{this, "summaryLabel"};
    Outlet<QListWidget> errorsList{this, "errorsList"};
    Outlet<QPushButton> importButton{this, "importButton"};

    // Set by the list before the screen loads.
    std::shared_ptr<const ImportFile> file;
    // For each column of the file, the field it brings in (the file's own match at first).
    ImportMatch match;

    void viewDidLoad() override;

    // "312 nuevos · 4 ya existen · 3 con errores" ("1 nuevo · 1 ya existe · 1 con errores")
    static QString summaryText(const ClientImportResult& result);
    // "312 abonados", "1 abonado"
    static QString clientsText(std::int64_t count);

public slots:
    void checkTapped();
    void importTapped();

private:
    void matchChanged(std::size_t column, int choice);
    // The rows of the file as the match reads them, sent as a dry run or not.
    Loaded<ClientImportResult> send(bool simular);
    void showChecked(const ClientImportResult& result);

    std::vector<ImportRow> rows;  // those last sent
    std::optional<UserId> userId;
    std::optional<CenterId> centerId;
    SaveKeys saveKeys;
};
