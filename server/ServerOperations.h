#pragma once
// Every operation the backend serves, each one transaction on the database, named after the
// client operation that calls it. Inputs are the request's parsed forms; the acting user is
// the idUsuario header. Nothing is changed by an operation that refuses.

#include <cstdint>
#include <vector>

#include "model/Center.h"
#include "model/Receipt.h"
#include "server/Entries.h"
#include "server/Outcome.h"
#include "server/storage/Database.h"

class ServerOperations {
public:
    explicit ServerOperations(Database& database) : database_(database) {}

    // The user id for a right pair, 401 otherwise.
    Outcome<std::int64_t> login(const CredentialsEntry& credentials);
    Outcome<std::int64_t> createCredentials(std::int64_t userId,
                                            const CredentialsEntry& credentials);
    Outcome<std::int64_t> createUser(const UserEntry& user);

    Outcome<std::int64_t> createCenters(std::int64_t actorId, const Center& centre);
    Outcome<Center> getCenter(std::int64_t actorId, std::int64_t managerId);

    Outcome<std::vector<ClientEntry>> getClientsCenter(std::int64_t actorId, std::int64_t centreId);
    Outcome<ClientEntry> getClientInformation(std::int64_t actorId, std::int64_t clientId);
    Outcome<std::int64_t> createClient(std::int64_t actorId, const ClientEntry& client);
    Outcome<ClientEntry> updateClient(std::int64_t actorId, const ClientEntry& client);

    Outcome<Receipt> createReceipt(std::int64_t actorId, const Receipt& fee);
    Outcome<Receipt> getReceiptForUser(std::int64_t actorId, std::int64_t clientId);

    Outcome<std::vector<EquipmentEntry>> getEquipmentsForCenter(std::int64_t actorId,
                                                                std::int64_t centreId);
    Outcome<std::int64_t> createEquipment(std::int64_t actorId, const EquipmentEntry& item);
    Outcome<std::int64_t> createReservationForEquipment(std::int64_t actorId,
                                                        const ReservationEntry& reservation);

    // Months 1 to 12 of four-digit years; anything else is 400.
    Outcome<std::vector<PaymentEntry>> getPendingPayments(std::int64_t actorId,
                                                          std::int64_t centreId, std::int64_t mes,
                                                          std::int64_t anio);
    Outcome<std::vector<PaymentEntry>> getPaidPayments(std::int64_t actorId, std::int64_t centreId,
                                                       std::int64_t mes, std::int64_t anio);
    Outcome<std::int64_t> createPayment(std::int64_t actorId, std::int64_t clientId,
                                        std::int64_t mes, std::int64_t anio);

private:
    Database& database_;
};
