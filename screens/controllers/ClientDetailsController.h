// SPDX-License-Identifier: Apache-2.0
#pragma once
// One client and the client's fee. With a client handed over by the list (view and update
// mode) it shows the client's data and current fee and saves changes to the client, and to the
// fee when its amount changed; without one (create mode) it creates a client, then a monthly fee
// for the id the backend gave it. The mode is fixed when the screen loads.
//
// In update mode the section "Domiciliación" shows the client's direct-debit mandate
// (MandateSection): its own button saves it, "Guardar" saves its changes too, after the client's.

#include "model/Client.h"
#include "model/Receipt.h"
#include "model/TypedId.h"
#include "screens/controllers/MandateSection.h"
#include "screens/toolkit/DatePicker.h"
#include "screens/toolkit/ViewController.h"
#include "services/SaveKeys.h"

#include <QLineEdit>

#include <cstdint>
#include <optional>
#include <string>

class ClientDetailsController : public ViewController {
    Q_OBJECT

public:
    // Set by the list before the screen loads; empty in create mode. Never changed here.
    ClientRef client;
    std::optional<UserId> userId;
    std::optional<std::int64_t> centerId;  // nothing while the last lookup failed
    // Update mode: the fee as loaded, or as last saved; empty when the client has none or it
    // could not be loaded.
    ReceiptRef loadedFee;
    // Create mode: the client the backend stored, once it has; a later "Guardar" updates it.
    ClientRef createdClient;

    Outlet<QLineEdit> nombre{this, "nombre"};
    Outlet<QLineEdit> apellidos{this, "apellidos"};
    Outlet<QLineEdit> direccion{this, "direccion"};
    Outlet<QLineEdit> ciudad{this, "ciudad"};
    Outlet<QLineEdit> provincia{this, "provincia"};
    Outlet<QLineEdit> pais{this, "pais"};
    Outlet<QLineEdit> numeroTelefono{this, "numeroTelefono"};
    Outlet<QLineEdit> email{this, "email"};
    Outlet<QLineEdit> codigoPostal{this, "codigoPostal"};
    Outlet<DatePicker> fechaNacimiento{this, "fechaNacimiento"};
    Outlet<QLineEdit> importeCuota{this, "importeCuota"};
    MandateSection mandate{this};

    void viewDidLoad() override;
    void touchesBegan() override;

    // True when the form may be saved; otherwise the alert of the first failing check is up.
    bool validateForm();

public slots:
    void createButtonTapped();
    void cancelButtonTapped();
    void saveMandateTapped();
    void cancelMandateTapped();
    void printMandateTapped();

private:
    ClientRef clientFromForm() const;
    void lookUpCenter();
    void updateClient(const ClientRef& changed, double amount);
    void createClientWithFee(const ClientRef& created, double amount);
    // Each shows its alert when the backend did not take it.
    bool sendUpdate(const ClientRef& changed);
    bool sendFee(const ReceiptRef& fee);
    // The client's part of the form as a text, to tell whether it changed since it loaded.
    std::string clientFormText() const;
    std::string loadedClientForm;
    // The keys of this screen's writes: a save of an unchanged form repeats them.
    SaveKeys saveKeys;
};
