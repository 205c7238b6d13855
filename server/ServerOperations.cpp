// SPDX-License-Identifier: Apache-2.0
#include "server/ServerOperations.h"

#include <ctime>
#include <optional>
#include <string>

#include "model/AmountCents.h"
#include "model/sepa/CollectionDays.h"
#include "model/sepa/ReturnReason.h"
#include "server/Access.h"
#include "server/BirthDate.h"
#include "server/ClientImportSorting.h"
#include "server/collection/CollectionRules.h"
#include "server/collection/RemittanceDraft.h"
#include "server/collection/RemittanceFile.h"
#include "server/domain/UnixTime.h"
#include "server/storage/AccountStore.h"
#include "server/storage/CenterVersion.h"
#include "server/storage/ClientStore.h"
#include "server/storage/CreditorStore.h"
#include "server/storage/EquipmentStore.h"
#include "server/storage/MandateStore.h"
#include "server/storage/PaymentStore.h"
#include "server/storage/RemittanceStore.h"
#include "server/storage/Transactions.h"

namespace {

// Carries out the server's operations on centres, clients, fees, equipment, payments, mandates and
// remittances: it checks the request, then runs the store calls in one database transaction.
// Checks that need no stored data come first, so a bad request is refused before a transaction
// opens. Reads use a read transaction; writes go through change(), which advances the actor's data
// version along with the write. The client import and the marking of a remittance as collected
// advance it themselves, since they can succeed without changing anything. Signing in and creating
// users are passed on to sessions_.
constexpr auto reading = TransactionKind::read;
constexpr auto writing = TransactionKind::write;

// An empty result means the month is accepted. Month 0 or 13 is refused, and so is year 26, since
// a year must be written in full.
std::optional<Refusal> refusedMonth(std::int64_t mes, std::int64_t anio) {
    if (mes < 1 || mes > 12) {
        return Refusal::invalid("the month must be 1 to 12");
    }
    if (anio < 1000 || anio > 9999) {
        return Refusal::invalid("the year must have four digits");
    }
    return std::nullopt;
}

// The body's reader has checked the day's form; a date of birth may not be still to come.
std::optional<Refusal> refusedBirthDate(const std::string& day) {
    if (birthDateFault(day, birthDateToday()) == BirthDateFault::future) {
        return Refusal::invalid("member \"fechaNacimiento\" must not be after today");
    }
    return std::nullopt;
}

// The fee as its record carries it, the amount a number of euros.
Outcome<Receipt> receiptOf(const Outcome<FeeEntry>& fee) {
    // A refusal passes through as it is, so callers can wrap a store call directly without looking
    // at its outcome first.
    if (!fee.ok()) return fee.error();
    const FeeEntry& kept = fee.value();
    // The stores count in whole cents and the receipt in euros: 2550 becomes 25.5.
    return Receipt(kept.idAbonado, amountOfCents(kept.importe), kept.periodicidad);
}

// An empty text counts as blank too, since the search then finds nothing either.
bool blank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The server's local wall-clock time written as the reservations write theirs.
std::string localTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills the caller's own struct; std::localtime would share one between threads.
    localtime_r(&now, &local);
    char text[32];
    // The text takes 19 characters and a terminator, well within the buffer. Its fields have fixed
    // widths from year down to second, so comparing two such texts compares their times:
    // "2031-05-04T09:00:00" sorts before "2031-05-04T10:00:00".
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// Stores the rows the result calls new, each with its fee and mandate, and writes their ids
// into it; the centre's rights have been asked. The mandates whose references are given go
// first, so that none made anew takes one of theirs. A refusal is one the rows' checks missed,
// and leaves the whole import undone.
std::optional<Refusal> storeNewClients(SqlSession& sql, std::int64_t center,
                                       const std::vector<ClientImportRow>& rows,
                                       ClientImportResult& result, CalendarMonth month) {
    std::vector<MandateEntry> given;
    std::vector<MandateEntry> anew;
    for (ClientImportLine& line : result.filas) {
        // Lines with another result are left as they are and get no id here.
        if (line.resultado != "nuevo") continue;
        const ClientImportRow& row = rows[static_cast<std::size_t>(line.fila - 1)];
        ClientEntry client;
        client.idCentroDeportivo = center;
        client.nombre = row.nombre;
        client.apellidos = row.apellidos;
        client.direccion = row.direccion;
        client.ciudad = row.ciudad;
        client.provincia = row.provincia;
        client.pais = row.pais;
        client.codigoPostal = row.codigoPostal;
        client.email = row.email;
        client.numeroTelefono = row.numeroTelefono;
        client.fechaNacimiento = row.fechaNacimiento;
        // Must come before the fee and the mandate, as both are stored under the id it returns.
        line.idAbonado = ClientStore::insert(sql, client, month);
        // A cuota that does not parse as an amount stores no fee; the client itself is stored all
        // the same.
        if (const std::optional<std::int64_t> cents = parseCents(row.cuota)) {
            ClientStore::putFee(sql, {line.idAbonado, *cents, "Mensual"});
        }
        // Without an IBAN there is nothing to collect from, so the row ends here with its client,
        // and its fee if it had one, already stored.
        if (row.iban.empty()) continue;
        MandateEntry mandate;
        mandate.idAbonado = line.idAbonado;
        mandate.titular = row.titular;
        mandate.iban = row.iban;
        mandate.referencia = row.referencia;
        mandate.fechaFirma = row.fechaFirma;
        (mandate.referencia.empty() ? anew : given).push_back(std::move(mandate));
    }
    // Two full passes over the lists: if row 1 has no reference and row 2 brings one, row 2's
    // mandate is stored first. This is why mandates are gathered in the loop above and not stored
    // there.
    for (const std::vector<MandateEntry>* mandates : {&given, &anew}) {
        for (const MandateEntry& mandate : *mandates) {
            // The same check that saveMandate() makes, and its result is what gets stored, not the
            // mandate as gathered from the row.
            const Outcome<MandateEntry> checked = checkedMandate(mandate);
            if (!checked.ok()) return checked.error();
            if (auto refused = MandateStore::addFirst(sql, center, checked.value())) {
                return refused;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

// Runs one write in its own transaction. The callable is given the session and must return
// Outcome<T>; it should not advance the version itself, or one write would count twice.
template <class T, class Write>
Outcome<T> ServerOperations::change(UserId actor, Write&& write) {
    return inTransaction<T>(database_, writing, [&](SqlSession& sql) {
        Outcome<T> result = write(sql);
        // Only after a write that succeeded, and in the same transaction, so that the new data and
        // the new version are committed together. A refused write leaves the version alone.
        if (result.ok()) CenterVersion::advance(sql, actor.value);
        return result;
    });
}

// Reads the number that change() advances. Both go by the actor's id, so no centre has to be
// named.
Outcome<std::int64_t> ServerOperations::dataVersion(UserId actor) {
    return inTransaction<std::int64_t>(database_, reading, [&](SqlSession& sql) {
        return Outcome<std::int64_t>(CenterVersion::of(sql, actor.value));
    });
}

Outcome<SignedIn> ServerOperations::login(const CredentialsEntry& credentials) {
    return sessions_.login(credentials);
}

Outcome<SignedIn> ServerOperations::createCredentials(UserId user, std::string_view setupToken,
                                                      const CredentialsEntry& credentials) {
    return sessions_.createCredentials(user.value, setupToken, credentials);
}

Outcome<SignedIn> ServerOperations::createUser(const UserEntry& user) {
    return sessions_.createUser(user);
}

Outcome<std::int64_t> ServerOperations::createCenters(UserId actor, const Center& center) {
    return change<std::int64_t>(actor, [&](SqlSession& sql) {
        return AccountStore::createCenter(sql, Access(sql, actor.value), center);
    });
}

// The centre is looked up by its manager's id, not by an id of its own; the actor who asks may be
// given separately from that manager.
Outcome<Center> ServerOperations::getCenter(UserId actor, UserId manager) {
    return inTransaction<Center>(database_, reading, [&](SqlSession& sql) {
        return AccountStore::centerOfManager(sql, Access(sql, actor.value), manager.value);
    });
}

// Rows are handed to the sink while the read transaction is still open, so a slow sink holds it
// open for longer.
Outcome<std::size_t> ServerOperations::getClientsCenter(UserId actor, CenterId center,
                                                        const RowSink<ClientView>& each) {
    return inTransaction<std::size_t>(database_, reading, [&](SqlSession& sql) {
        return ClientStore::eachOfCenter(sql, Access(sql, actor.value), center.value, each);
    });
}

Outcome<ClientEntry> ServerOperations::getClientInformation(UserId actor, ClientId client) {
    return inTransaction<ClientEntry>(database_, reading, [&](SqlSession& sql) {
        return ClientStore::get(sql, Access(sql, actor.value), client.value);
    });
}

Outcome<std::int64_t> ServerOperations::createClient(UserId actor, const ClientEntry& client) {
    // Needs only the request and today's date, so it is settled before a write transaction is
    // opened.
    if (auto refused = refusedBirthDate(client.fechaNacimiento)) return *refused;
    return change<std::int64_t>(actor, [&](SqlSession& sql) {
        return ClientStore::create(sql, Access(sql, actor.value), client, CalendarMonth::current());
    });
}

Outcome<ClientEntry> ServerOperations::updateClient(UserId actor, const ClientEntry& client) {
    // The same rule as on creation, so an edit cannot bring in a date of birth that createClient()
    // would have refused.
    if (auto refused = refusedBirthDate(client.fechaNacimiento)) return *refused;
    return change<ClientEntry>(actor, [&](SqlSession& sql) {
        return ClientStore::update(sql, Access(sql, actor.value), client);
    });
}

// Works in two stages: the rows are sorted against the clients the centre has, then those found
// new are stored. A trial run (simular) takes the same first stage in a read transaction and
// returns before the second, so it judges rows exactly as a real import does but gives no new ids.
Outcome<ClientImportResult> ServerOperations::importClients(UserId actor, CenterId center,
                                                            const ClientImport& import) {
    // Checking the rows needs no stored data, so it is done before the transaction opens and does
    // not lengthen it.
    const std::vector<CheckedImportRow> checked = checkImportRows(import.filas);
    // Taken once for the whole import: all its new clients get the same month, even if the month
    // turns while the rows are being stored.
    const CalendarMonth month = CalendarMonth::current();
    return inTransaction<ClientImportResult>(
        database_, import.simular ? reading : writing,
        [&](SqlSession& sql) -> Outcome<ClientImportResult> {
            // Filled inside the transaction that also stores the rows, so the sorting and the
            // inserts work within one unit.
            KnownClients known;
            const Outcome<std::size_t> listed = ClientStore::eachOfCenter(
                sql, Access(sql, actor.value), center.value,
                [&known](const ClientView& client) { known.add(client); });
            // This listing is the only call here that is given the actor's Access. The reference
            // lookup and storeNewClients() take just the centre's id, so they must stay behind
            // this check.
            if (!listed.ok()) return listed.error();
            for (std::string& reference : MandateStore::referencesOf(sql, center.value)) {
                known.addReference(std::move(reference));
            }
            // Takes the checked rows and the known clients; the lines it returns are the ones
            // storeNewClients() fills with ids.
            ClientImportResult result = sortImport(checked, known);
            if (!import.simular) {
                if (auto refused =
                        storeNewClients(sql, center.value, import.filas, result, month)) {
                    return *refused;
                }
                // Once per import and not per row, and also when no row turned out to be new.
                CenterVersion::advance(sql, actor.value);
            }
            return result;
        });
}

Outcome<Receipt> ServerOperations::createReceipt(UserId actor, const Receipt& fee) {
    // The request gives euros as a number and the store wants whole cents: 12.5 becomes 1250,
    // while 12.345 has no exact value in cents and is refused.
    const std::optional<std::int64_t> cents = centsOfNumber(fee.importe);
    if (!cents) {
        return Refusal::invalid("importe must have at most two decimals");
    }
    return change<Receipt>(actor, [&](SqlSession& sql) {
        // The answer is built from what the store returns and turned back into euros, not echoed
        // from the request.
        return receiptOf(ClientStore::saveFee(sql, Access(sql, actor.value),
                                              {fee.idAbonado, *cents, fee.periodicidad}));
    });
}

Outcome<Receipt> ServerOperations::getReceiptForUser(UserId actor, ClientId client) {
    return inTransaction<Receipt>(database_, reading, [&](SqlSession& sql) {
        return receiptOf(ClientStore::fee(sql, Access(sql, actor.value), client.value));
    });
}

Outcome<std::vector<EquipmentEntry>> ServerOperations::getEquipmentsForCenter(UserId actor,
                                                                              CenterId center) {
    return inTransaction<std::vector<EquipmentEntry>>(database_, reading, [&](SqlSession& sql) {
        return EquipmentStore::listOfCenter(sql, Access(sql, actor.value), center.value);
    });
}

Outcome<std::int64_t> ServerOperations::createEquipment(UserId actor, const EquipmentEntry& item) {
    // Refuses a name of spaces, tabs or line breaks as well as an empty one.
    if (blank(item.nombreEquipamiento)) {
        return Refusal::invalid("nombreEquipamiento must not be empty");
    }
    return change<std::int64_t>(actor, [&](SqlSession& sql) {
        return EquipmentStore::create(sql, Access(sql, actor.value), item);
    });
}

Outcome<std::int64_t> ServerOperations::createReservationForEquipment(
    UserId actor, const ReservationEntry& reservation) {
    return change<std::int64_t>(actor, [&](SqlSession& sql) {
        // The lock clause belongs to the database object and not to the session, so it is passed
        // beside it. deleteEquipment() hands over the same clause.
        return EquipmentStore::reserve(sql, database_.rowLockClause(), Access(sql, actor.value),
                                       reservation);
    });
}

Outcome<Done> ServerOperations::cancelReservation(UserId actor, ReservationId reservation) {
    return change<Done>(actor, [&](SqlSession& sql) {
        return EquipmentStore::cancel(sql, Access(sql, actor.value), reservation.value);
    });
}

Outcome<EquipmentEntry> ServerOperations::updateEquipment(UserId actor,
                                                          const EquipmentEntry& item) {
    // Kept equal to the check in createEquipment(), so that renaming cannot leave an item without
    // a visible name.
    if (blank(item.nombreEquipamiento)) {
        return Refusal::invalid("nombreEquipamiento must not be empty");
    }
    return change<EquipmentEntry>(actor, [&](SqlSession& sql) {
        return EquipmentStore::update(sql, Access(sql, actor.value), item);
    });
}

Outcome<Done> ServerOperations::deleteEquipment(UserId actor, EquipmentId item) {
    // Read once, before the transaction, so the removal works with a single moment. It has the
    // form of the reservations' own times and can be compared with them as text.
    const std::string now = localTimeText();
    return change<Done>(actor, [&](SqlSession& sql) {
        return EquipmentStore::remove(sql, database_.rowLockClause(), Access(sql, actor.value),
                                      item.value, now);
    });
}

Outcome<std::vector<PaymentEntry>> ServerOperations::getPendingPayments(UserId actor,
                                                                        CenterId center,
                                                                        std::int64_t mes,
                                                                        std::int64_t anio) {
    // The same range check guards each operation that takes a month from the request; the store is
    // called only with a month of 1 to 12 and a year of four digits.
    if (auto refused = refusedMonth(mes, anio)) {
        return *refused;
    }
    return inTransaction<std::vector<PaymentEntry>>(database_, reading, [&](SqlSession& sql) {
        return PaymentStore::pending(sql, Access(sql, actor.value), center.value, mes, anio);
    });
}

Outcome<std::vector<PaymentEntry>> ServerOperations::getPaidPayments(UserId actor, CenterId center,
                                                                     std::int64_t mes,
                                                                     std::int64_t anio) {
    if (auto refused = refusedMonth(mes, anio)) {
        return *refused;
    }
    return inTransaction<std::vector<PaymentEntry>>(database_, reading, [&](SqlSession& sql) {
        return PaymentStore::paid(sql, Access(sql, actor.value), center.value, mes, anio);
    });
}

Outcome<std::int64_t> ServerOperations::createPayment(UserId actor, const PaymentRequest& payment) {
    // Only the month and the year are checked here. The amount goes to the store just as the
    // request holds it, without the conversion to cents that createReceipt() makes.
    if (auto refused = refusedMonth(payment.mes, payment.anio)) {
        return *refused;
    }
    return change<std::int64_t>(actor, [&](SqlSession& sql) {
        return PaymentStore::create(sql, Access(sql, actor.value), payment.idAbonado, payment.mes,
                                    payment.anio, payment.importe);
    });
}

Outcome<MonthSummary> ServerOperations::getMonthSummary(UserId actor, CenterId center,
                                                        std::int64_t mes, std::int64_t anio) {
    if (auto refused = refusedMonth(mes, anio)) {
        return *refused;
    }
    return inTransaction<MonthSummary>(database_, reading, [&](SqlSession& sql) {
        return PaymentStore::summary(sql, Access(sql, actor.value), center.value, mes, anio);
    });
}

Outcome<std::vector<ClientDebt>> ServerOperations::getDebts(UserId actor, CenterId center) {
    // Fixed before the transaction opens, so that the debts of all clients are worked out against
    // one month.
    const CalendarMonth current = CalendarMonth::current();
    return inTransaction<std::vector<ClientDebt>>(database_, reading, [&](SqlSession& sql) {
        return PaymentStore::debts(sql, Access(sql, actor.value), center.value, current);
    });
}

Outcome<Done> ServerOperations::voidPayment(UserId actor, PaymentId payment) {
    return change<Done>(actor, [&](SqlSession& sql) {
        return PaymentStore::voidPayment(sql, Access(sql, actor.value), payment.value);
    });
}

Outcome<CreditorData> ServerOperations::saveCreditorData(UserId actor, const CreditorData& data) {
    // The check returns a value of its own, and that one is stored below instead of the caller's
    // data. Storing the argument would lose whatever the check settled.
    const Outcome<CreditorData> checked = checkedCreditorData(data);
    if (!checked.ok()) {
        return checked.error();
    }
    return change<CreditorData>(actor, [&](SqlSession& sql) {
        return CreditorStore::save(sql, Access(sql, actor.value), checked.value());
    });
}

Outcome<CreditorData> ServerOperations::getCreditorData(UserId actor, CenterId center) {
    return inTransaction<CreditorData>(database_, reading, [&](SqlSession& sql) {
        return CreditorStore::get(sql, Access(sql, actor.value), center.value);
    });
}

Outcome<MandateEntry> ServerOperations::saveMandate(UserId actor, const MandateEntry& mandate) {
    // The import puts its mandates through this check too, so a change to its rules affects both
    // ways of storing a mandate.
    const Outcome<MandateEntry> checked = checkedMandate(mandate);
    if (!checked.ok()) {
        return checked.error();
    }
    // The day is passed in as an argument, here and in getMandate(), so that the store works with
    // one day for the whole call.
    const auto today = sepa::localToday();
    return change<MandateEntry>(actor, [&](SqlSession& sql) {
        return MandateStore::save(sql, Access(sql, actor.value), checked.value(), today);
    });
}

Outcome<MandateEntry> ServerOperations::getMandate(UserId actor, ClientId client) {
    const auto today = sepa::localToday();
    return inTransaction<MandateEntry>(database_, reading, [&](SqlSession& sql) {
        return MandateStore::get(sql, Access(sql, actor.value), client.value, today);
    });
}

Outcome<Done> ServerOperations::cancelMandate(UserId actor, ClientId client) {
    return change<Done>(actor, [&](SqlSession& sql) {
        return MandateStore::cancel(sql, Access(sql, actor.value), client.value);
    });
}

// Goes from the cheapest check to the costliest: the month, the form of the collection day,
// whether that day is allowed, and only then the database. Opening the remittance, writing its
// file and keeping it share one change(), so that the remittance and its file are committed
// together.
Outcome<RemittanceEntry> ServerOperations::createRemittance(UserId actor,
                                                            const RemittanceEntry& request) {
    if (auto refused = refusedMonth(request.mes, request.anio)) {
        return *refused;
    }
    // The clock is read once. Today is derived from this value below and the store is given the
    // value itself, so the two cannot fall on different sides of midnight.
    const auto now = sepa::localNow();
    const auto collection = sepa::dayOfText(request.fechaCobro);
    // Must be tested before the day is used: the range check below dereferences it.
    if (!collection) {
        return Refusal::invalid("member \"fechaCobro\" must be a day, yyyy-MM-dd");
    }
    // Rounding down to whole days drops the time of day: 17:30 on 4 May gives 4 May.
    const std::chrono::year_month_day today(std::chrono::floor<std::chrono::days>(now));
    if (auto refused = refusedCollectionDate(*collection, today)) {
        return *refused;
    }
    return change<RemittanceEntry>(actor, [&](SqlSession& sql) -> Outcome<RemittanceEntry> {
        // Comes first because the file is written from this draft, and keepFile() needs the
        // remittance id that the draft carries.
        const Outcome<RemittanceDraft> draft =
            RemittanceStore::open(sql, Access(sql, actor.value), request, now);
        if (!draft.ok()) {
            return draft.error();
        }
        // Built in memory from the draft. If the writer refuses, its message goes to the caller as
        // an invalid request, and change() does not advance the data version.
        const RemittanceFileResult file = writeRemittanceFile(remittanceFileInput(draft.value()));
        if (!file.ok()) {
            return Refusal::invalid(file.refusal->message);
        }
        RemittanceStore::keepFile(sql, draft.value().idRemesa, file.xml);
        // The answer comes from the draft already at hand; the remittance is not read again.
        return createdRemittance(draft.value());
    });
}

Outcome<std::vector<RemittanceEntry>> ServerOperations::getRemittancesCenter(UserId actor,
                                                                             CenterId center) {
    return inTransaction<std::vector<RemittanceEntry>>(database_, reading, [&](SqlSession& sql) {
        return RemittanceStore::listOfCenter(sql, Access(sql, actor.value), center.value);
    });
}

Outcome<RemittanceEntry> ServerOperations::getRemittance(UserId actor, RemittanceId remittance) {
    return inTransaction<RemittanceEntry>(database_, reading, [&](SqlSession& sql) {
        return RemittanceStore::get(sql, Access(sql, actor.value), remittance.value);
    });
}

// No file is written here: that happens once, in createRemittance(), which hands the XML to the
// store. This asks the store for it by the remittance's id.
Outcome<std::string> ServerOperations::getRemittanceFile(UserId actor, RemittanceId remittance) {
    return inTransaction<std::string>(database_, reading, [&](SqlSession& sql) {
        return RemittanceStore::file(sql, Access(sql, actor.value), remittance.value);
    });
}

// Does not use change(), which would advance the data version on each successful outcome,
// including one that says nothing was collected. The unnamed last parameter carries nothing and is
// not read.
Outcome<Done> ServerOperations::markRemittanceCollected(UserId actor, RemittanceId remittance,
                                                        const Done&) {
    const auto today = sepa::localToday();
    // A remittance collected already changes nothing, the data version neither.
    return inTransaction<Done>(database_, writing, [&](SqlSession& sql) -> Outcome<Done> {
        const Outcome<bool> collected =
            RemittanceStore::collect(sql, Access(sql, actor.value), remittance.value, today);
        // A refusal and a false value are different things: the first is returned as an error, the
        // second still ends in success.
        if (!collected.ok()) return collected.error();
        // True on the call that collects the remittance. Repeating the request gives false, so the
        // version moves once however often it is sent.
        if (collected.value()) CenterVersion::advance(sql, actor.value);
        return Done{};
    });
}

Outcome<Done> ServerOperations::returnDebit(UserId actor, DebitId debit,
                                            const DebitReturn& debitReturn) {
    // The lookup gives a null pointer for a code it does not know. Testing it here, before the
    // transaction, is what allows the lambda below to dereference it.
    const sepa::ReturnReason* reason = sepa::findReturnReason(debitReturn.motivo);
    if (!reason) {
        return Refusal::invalid("member \"motivo\" must be a return reason code");
    }
    return change<Done>(actor, [&](SqlSession& sql) {
        return RemittanceStore::returnDebit(sql, Access(sql, actor.value), debit.value, *reason);
    });
}
