// SPDX-License-Identifier: Apache-2.0
#pragma once
// One client and the client's fee. With a client handed over by the list (view and update
// mode) it shows the client's data and current fee and saves changes to the client, and to the
// fee when its amount changed; without one (create mode) it creates a client, then a monthly fee
// for the id the backend gave it. The mode is fixed when the screen loads.

#include "model/Client.h"
#include "model/Receipt.h"
#include "model/TypedId.h"
#include "screens/toolkit/DatePicker.h"
#include "screens/toolkit/ViewController.h"
#include "services/SaveKeys.h"

#include <QLineEdit>

#include <cstdint>
#include <optional>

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

    void viewDidLoad() override;
    void touchesBegan() override;

    // True when the form may be saved; otherwise the alert of the first failing check is up.
    bool validateForm();

public slots:
    void createButtonTapped();
    void cancelButtonTapped();

private:
    ClientRef clientFromForm() const;
    void lookUpCenter();
    void updateClient(const ClientRef& changed, double amount);
    void createClientWithFee(const ClientRef& created, double amount);
    // Each shows its alert when the backend did not take it.
    bool sendUpdate(const ClientRef& changed);
    bool sendFee(const ReceiptRef& fee);
    // The keys of this screen's writes: a save of an unchanged form repeats them.
    SaveKeys saveKeys;
};
