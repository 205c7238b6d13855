// SPDX-License-Identifier: Apache-2.0
#pragma once
// Every operation the backend serves, each one transaction on the database, named after the
// client operation that calls it. Inputs are the request's parsed forms; the acting user is
// the idUsuario header. Nothing is changed by an operation that refuses.

#include <cstdint>
#include <vector>

#include "model/Center.h"
#include "model/ClientImport.h"
#include "model/CreditorData.h"
#include "model/MonthMoney.h"
#include "model/Receipt.h"
#include "model/TypedId.h"
#include "server/IdempotencyKeys.h"
#include "server/SessionRules.h"
#include "server/collection/Mandate.h"
#include "server/collection/Remittance.h"
#include "server/domain/Entries.h"
#include "server/domain/Outcome.h"
#include "server/storage/Database.h"

class ServerOperations {
public:
    explicit ServerOperations(Database& database)
        : database_(database), sessions_(database), idempotencyKeys_(database) {}

    // The user and a new session for a right pair (see SessionRules).
    Outcome<SignedIn> login(const CredentialsEntry& credentials);
    // The credentials of a user that has none, shown its setup token, and its first session.
    Outcome<SignedIn> createCredentials(UserId user, std::string_view setupToken,
                                        const CredentialsEntry& credentials);
    // A new user and its setup token (see SessionRules).
    Outcome<SignedIn> createUser(const UserEntry& user);

    Outcome<std::int64_t> createCenters(UserId actor, const Center& center);
    Outcome<Center> getCenter(UserId actor, UserId manager);

    // Hands each client to `each` as it is read, inside the transaction; how many.
    Outcome<std::size_t> getClientsCenter(UserId actor, CenterId center,
                                          const RowSink<ClientView>& each);
    Outcome<ClientEntry> getClientInformation(UserId actor, ClientId client);
    Outcome<std::int64_t> createClient(UserId actor, const ClientEntry& client);
    Outcome<ClientEntry> updateClient(UserId actor, const ClientEntry& client);
    // The rows sorted (server/ClientImportSorting.h); unless it is a dry run, the new ones
    // stored with their fees, all in this one transaction, their ids in the answer.
    Outcome<ClientImportResult> importClients(UserId actor, CenterId center,
                                              const ClientImport& import);

    Outcome<Receipt> createReceipt(UserId actor, const Receipt& fee);
    Outcome<Receipt> getReceiptForUser(UserId actor, ClientId client);

    Outcome<std::vector<EquipmentEntry>> getEquipmentsForCenter(UserId actor, CenterId center);
    Outcome<std::int64_t> createEquipment(UserId actor, const EquipmentEntry& item);
    Outcome<std::int64_t> createReservationForEquipment(UserId actor,
                                                        const ReservationEntry& reservation);
    Outcome<Done> cancelReservation(UserId actor, ReservationId reservation);
    // A name that is empty or only blanks is invalid.
    Outcome<EquipmentEntry> updateEquipment(UserId actor, const EquipmentEntry& item);
    // The reservations that have not ended are those ending after the server's local time.
    Outcome<Done> deleteEquipment(UserId actor, EquipmentId item);

    // Months 1 to 12 of four-digit years; anything else is invalid.
    Outcome<std::vector<PaymentEntry>> getPendingPayments(UserId actor, CenterId center,
                                                          std::int64_t mes, std::int64_t anio);
    Outcome<std::vector<PaymentEntry>> getPaidPayments(UserId actor, CenterId center,
                                                       std::int64_t mes, std::int64_t anio);
    Outcome<std::int64_t> createPayment(UserId actor, const PaymentRequest& payment);
    Outcome<MonthSummary> getMonthSummary(UserId actor, CenterId center, std::int64_t mes,
                                          std::int64_t anio);
    // Up to the current month of the server's clock.
    Outcome<std::vector<ClientDebt>> getDebts(UserId actor, CenterId center);
    Outcome<Done> voidPayment(UserId actor, PaymentId payment);

    // Direct debit. Texts, check digits and codes as CollectionRules has them; days of the
    // server's local clock.
    Outcome<CreditorData> saveCreditorData(UserId actor, const CreditorData& data);
    Outcome<CreditorData> getCreditorData(UserId actor, CenterId center);
    Outcome<MandateEntry> saveMandate(UserId actor, const MandateEntry& mandate);
    Outcome<MandateEntry> getMandate(UserId actor, ClientId client);
    Outcome<Done> cancelMandate(UserId actor, ClientId client);
    // The remittance and its file, made once and kept; a collection date too early or not a
    // business day is invalid.
    Outcome<RemittanceEntry> createRemittance(UserId actor, const RemittanceEntry& request);
    Outcome<std::vector<RemittanceEntry>> getRemittancesCenter(UserId actor, CenterId center);
    Outcome<RemittanceEntry> getRemittance(UserId actor, RemittanceId remittance);
    // The file's bytes as kept.
    Outcome<std::string> getRemittanceFile(UserId actor, RemittanceId remittance);
    // From the collection date on (a conflict before it): the debits not returned become the
    // payments of their months. Collected again, nothing changes and it is done all the same.
    Outcome<Done> markRemittanceCollected(UserId actor, RemittanceId remittance, const Done&);
    // A reason not of sepa::returnReasons is invalid.
    Outcome<Done> returnDebit(UserId actor, DebitId debit, const DebitReturn& debitReturn);
    // The data version of the acting manager's centre (server/storage/CenterVersion.h), which
    // every write above advances when it succeeds.
    Outcome<std::int64_t> dataVersion(UserId actor);

    // The session check every operation but the account ones passes first.
    SessionRules& sessions() { return sessions_; }
    // The keys that make a write land once.
    IdempotencyKeys& idempotencyKeys() { return idempotencyKeys_; }

private:
    // A write of the actor's: the operation in one write transaction that also advances the
    // data version of the actor's centre when the operation succeeds.
    template <class T, class Write>
    Outcome<T> change(UserId actor, Write&& write);

    Database& database_;
    SessionRules sessions_;
    IdempotencyKeys idempotencyKeys_;
};
