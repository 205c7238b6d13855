#include "server/ServerOperations.h"

#include <optional>

#include "server/PasswordHash.h"
#include "server/storage/AccountStore.h"
#include "server/storage/ClientStore.h"
#include "server/storage/EquipmentStore.h"
#include "server/storage/PaymentStore.h"
#include "server/storage/Transactions.h"

namespace {

constexpr auto reading = TransactionKind::read;
constexpr auto writing = TransactionKind::write;

std::optional<ApiError> refusedMonth(std::int64_t mes, std::int64_t anio) {
    if (mes < 1 || mes > 12) {
        return Refusal::badRequest("the month must be 1 to 12");
    }
    if (anio < 1000 || anio > 9999) {
        return Refusal::badRequest("the year must have four digits");
    }
    return std::nullopt;
}

}  // namespace

Outcome<std::int64_t> ServerOperations::login(const CredentialsEntry& credentials) {
    const auto found = inTransaction<std::optional<StoredCredentials>>(
        database_, reading,
        [&](SqlSession& sql) { return AccountStore::findCredentials(sql, credentials.email); });
    if (!found.ok()) {
        return found.error();
    }
    // The hash is checked outside the transaction: it takes a while on purpose.
    if (!found.value() || !passwordMatches(found.value()->passwordHash, credentials.password)) {
        return Refusal::unauthorized("wrong e-mail address or password");
    }
    return found.value()->idUsuario;
}

Outcome<std::int64_t> ServerOperations::createCredentials(std::int64_t userId,
                                                          const CredentialsEntry& credentials) {
    if (credentials.email.empty() || credentials.password.empty()) {
        return Refusal::badRequest("email and password must not be empty");
    }
    const std::optional<std::string> hash = hashPassword(credentials.password);
    if (!hash) {
        return Refusal::storageFailure();
    }
    return inTransaction<std::int64_t>(database_, writing, [&](SqlSession& sql) {
        return AccountStore::createCredentials(sql, userId, credentials.email, *hash);
    });
}

Outcome<std::int64_t> ServerOperations::createUser(const UserEntry& user) {
    return inTransaction<std::int64_t>(
        database_, writing, [&](SqlSession& sql) { return AccountStore::createUser(sql, user); });
}

Outcome<std::int64_t> ServerOperations::createCenters(std::int64_t actorId, const Center& centre) {
    return inTransaction<std::int64_t>(database_, writing, [&](SqlSession& sql) {
        return AccountStore::createCentre(sql, actorId, centre);
    });
}

Outcome<Center> ServerOperations::getCenter(std::int64_t actorId, std::int64_t managerId) {
    return inTransaction<Center>(database_, reading, [&](SqlSession& sql) {
        return AccountStore::centreOfManager(sql, actorId, managerId);
    });
}

Outcome<std::vector<ClientEntry>> ServerOperations::getClientsCenter(std::int64_t actorId,
                                                                     std::int64_t centreId) {
    return inTransaction<std::vector<ClientEntry>>(database_, reading, [&](SqlSession& sql) {
        return ClientStore::listOfCentre(sql, actorId, centreId);
    });
}

Outcome<ClientEntry> ServerOperations::getClientInformation(std::int64_t actorId,
                                                            std::int64_t clientId) {
    return inTransaction<ClientEntry>(database_, reading, [&](SqlSession& sql) {
        return ClientStore::get(sql, actorId, clientId);
    });
}

Outcome<std::int64_t> ServerOperations::createClient(std::int64_t actorId,
                                                     const ClientEntry& client) {
    return inTransaction<std::int64_t>(database_, writing, [&](SqlSession& sql) {
        return ClientStore::create(sql, actorId, client);
    });
}

Outcome<ClientEntry> ServerOperations::updateClient(std::int64_t actorId,
                                                    const ClientEntry& client) {
    return inTransaction<ClientEntry>(database_, writing, [&](SqlSession& sql) {
        return ClientStore::update(sql, actorId, client);
    });
}

Outcome<Receipt> ServerOperations::createReceipt(std::int64_t actorId, const Receipt& fee) {
    return inTransaction<Receipt>(database_, writing, [&](SqlSession& sql) {
        return ClientStore::saveFee(sql, actorId, fee);
    });
}

Outcome<Receipt> ServerOperations::getReceiptForUser(std::int64_t actorId, std::int64_t clientId) {
    return inTransaction<Receipt>(database_, reading, [&](SqlSession& sql) {
        return ClientStore::fee(sql, actorId, clientId);
    });
}

Outcome<std::vector<EquipmentEntry>> ServerOperations::getEquipmentsForCenter(
    std::int64_t actorId, std::int64_t centreId) {
    return inTransaction<std::vector<EquipmentEntry>>(database_, reading, [&](SqlSession& sql) {
        return EquipmentStore::listOfCentre(sql, actorId, centreId);
    });
}

Outcome<std::int64_t> ServerOperations::createEquipment(std::int64_t actorId,
                                                        const EquipmentEntry& item) {
    return inTransaction<std::int64_t>(database_, writing, [&](SqlSession& sql) {
        return EquipmentStore::create(sql, actorId, item);
    });
}

Outcome<std::int64_t> ServerOperations::createReservationForEquipment(
    std::int64_t actorId, const ReservationEntry& reservation) {
    return inTransaction<std::int64_t>(database_, writing, [&](SqlSession& sql) {
        return EquipmentStore::reserve(sql, database_.rowLockClause(), actorId, reservation);
    });
}

Outcome<std::vector<PaymentEntry>> ServerOperations::getPendingPayments(std::int64_t actorId,
                                                                        std::int64_t centreId,
                                                                        std::int64_t mes,
                                                                        std::int64_t anio) {
    if (auto refused = refusedMonth(mes, anio)) {
        return *refused;
    }
    return inTransaction<std::vector<PaymentEntry>>(database_, reading, [&](SqlSession& sql) {
        return PaymentStore::pending(sql, actorId, centreId, mes, anio);
    });
}

Outcome<std::vector<PaymentEntry>> ServerOperations::getPaidPayments(std::int64_t actorId,
                                                                     std::int64_t centreId,
                                                                     std::int64_t mes,
                                                                     std::int64_t anio) {
    if (auto refused = refusedMonth(mes, anio)) {
        return *refused;
    }
    return inTransaction<std::vector<PaymentEntry>>(database_, reading, [&](SqlSession& sql) {
        return PaymentStore::paid(sql, actorId, centreId, mes, anio);
    });
}

Outcome<std::int64_t> ServerOperations::createPayment(std::int64_t actorId, std::int64_t clientId,
                                                      std::int64_t mes, std::int64_t anio) {
    if (auto refused = refusedMonth(mes, anio)) {
        return *refused;
    }
    return inTransaction<std::int64_t>(database_, writing, [&](SqlSession& sql) {
        return PaymentStore::create(sql, actorId, clientId, mes, anio);
    });
}
