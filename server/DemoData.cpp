// SPDX-License-Identifier: Apache-2.0
#include "server/DemoData.h"

#include <array>
#include <chrono>
#include <cstdlib>
#include <optional>

#include <sodium.h>

#include "model/Center.h"
#include "platform/DateText.h"
#include "server/Access.h"
#include "server/PasswordHash.h"
#include "server/storage/AccountStore.h"
#include "server/storage/ClientStore.h"
#include "server/storage/EquipmentStore.h"
#include "server/storage/PaymentStore.h"
#include "server/storage/Transactions.h"

namespace {

// Fills a database with a demonstration centre, once, and reports how to sign in. addDemoData
// looks for the demo manager, settles and hashes the password, and then runs insertDemo inside one
// write transaction. insertDemo works from owner to owned, since each step needs the ids the
// earlier ones returned: the user, the centre, its clients and equipment, then reservations and
// payments. Names come from fixed tables and most other values from the position in them, while
// reservations and payments are dated from the current day.
struct DemoPerson {
    const char* nombre;
    const char* apellidos;
};

// Accented and lower-case surnames among them, as a real centre has.
constexpr std::array<DemoPerson, 40> demoClients = {{
    {"Lucía", "García López"},     {"Hugo", "Martínez Sánchez"},  {"Martina", "Álvarez Ruiz"},
    {"Mateo", "Fernández Gómez"},  {"Sofía", "Ángel Navarro"},    {"Leo", "de la Fuente Marín"},
    {"Julia", "Rodríguez Díaz"},   {"Daniel", "Pérez Moreno"},    {"Paula", "Muñoz Romero"},
    {"Pablo", "Óscar Jiménez"},    {"Valeria", "del Río Santos"}, {"Álvaro", "Iglesias Castro"},
    {"Emma", "Úbeda Ortega"},      {"Manuel", "Sanz Rubio"},      {"Daniela", "Núñez Molina"},
    {"Adrián", "Blanco Suárez"},   {"Carla", "Écija Prieto"},     {"David", "Delgado Morales"},
    {"Alba", "van der Berg"},      {"Diego", "Ortiz Marín"},      {"Noa", "Íñiguez Vidal"},
    {"Javier", "Castillo Torres"}, {"Lola", "Gil Serrano"},       {"Marcos", "Ramos Garrido"},
    {"Vega", "Ibáñez Cruz"},       {"Enzo", "Domínguez Herrera"}, {"Olivia", "Vázquez Peña"},
    {"Marco", "Ávila Cano"},       {"Carmen", "Ramírez León"},    {"Izan", "Cabrera Méndez"},
    {"Jimena", "Calvo Flores"},    {"Bruno", "Lorenzo Vega"},     {"Elena", "Gutiérrez Nieto"},
    {"Lucas", "Márquez Pascual"},  {"Irene", "Santana Herrero"},  {"Gonzalo", "Crespo Fuentes"},
    {"Ainhoa", "Benítez Aguilar"}, {"Rodrigo", "León Montero"},   {"Nerea", "Hernández Rey"},
    {"Iker", "Zamora Carrasco"},
}};

// Each item's name, then its description. The position in the table also sets the days and clients
// of its reservations.
constexpr std::array<std::array<const char*, 2>, 5> demoEquipment = {{
    {"Bicicleta estática", "Bicicleta de spinning con pantalla"},
    {"Cinta de correr", "Cinta motorizada hasta 18 km/h"},
    {"Pista de pádel 1", "Pista cubierta con iluminación"},
    {"Remo", "Máquina de remo de resistencia de aire"},
    {"Sala de yoga", "Sala para doce personas con esterillas"},
}};

// Draws 16 characters, each evenly from 56, which gives about 93 bits. libsodium must be
// initialised first, as addDemoData does.
std::string randomPassword() {
    // Leaves out characters easily misread when copied by hand, such as l, I, O, 0 and 1.
    static constexpr char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string password;
    for (int index = 0; index < 16; ++index) {
        // The array's size counts the terminating zero, which must not be drawn.
        password.push_back(alphabet[randombytes_uniform(sizeof alphabet - 1)]);
    }
    return password;
}

// The calendar month that lies `back` months before the one of now, as {month, year}.
std::array<std::int64_t, 2> monthsBefore(Date now, int back) {
    const std::int64_t year = std::atoll(formatDate(now, DatePattern::year).c_str());
    const std::int64_t month = std::atoll(formatDate(now, DatePattern::month).c_str());
    // Counts months in one running number, so that going back over a new year needs no special
    // case. Two months before January 2025: 2025 * 12 + 0 - 2 = 24298, whose remainder by 12 is
    // 10, hence month 11, and whose quotient is 2024.
    const std::int64_t index = year * 12 + (month - 1) - back;
    return {index % 12 + 1, index / 12};
}

// "yyyy-MM-dd'T'HH:00:00" of the day that lies `days` after today, at that hour.
std::string dayAt(Date now, int days, int hour) {
    const std::string day = formatDate(now + std::chrono::hours(24 * days), DatePattern::day);
    char time[16];
    std::snprintf(time, sizeof time, "T%02d:00:00", hour);
    return day + time;
}

// Every insertion of the demo; the first refusal ends it, which rolls back the transaction.
std::optional<Refusal> insertDemo(SqlSession& sql, std::string_view rowLock,
                                  const std::string& passwordHash) {
    UserEntry manager{0,        "Demo", "Gestor Demo", "1985-04-12", 28001, "Madrid", "Madrid",
                      "España", ""};
    const Outcome<std::int64_t> userId = AccountStore::createUser(sql, manager);
    if (!userId.ok()) {
        return userId.error();
    }
    const std::int64_t user = userId.value();
    // Written in the same transaction as all the rest. addDemoData recognises the demo by these
    // credentials, so finding them means the whole set was stored.
    const auto credentials =
        AccountStore::createCredentials(sql, user, demoManagerEmail, passwordHash);
    if (!credentials.ok()) {
        return credentials.error();
    }
    const Access owner(sql, user);
    const Center centerForm(user, "Centro Deportivo Demo", "Gimnasio", "Calle Mayor 1", "Madrid",
                            "Madrid", "España", "28001", true, "910000000",
                            "contacto@centro.example");
    const Outcome<std::int64_t> center = AccountStore::createCenter(sql, owner, centerForm);
    if (!center.ok()) {
        return center.error();
    }

    const Date now = std::chrono::system_clock::now();
    // The clients joined two months ago, the oldest month the demonstration has payments of.
    const auto [joinMes, joinAnio] = monthsBefore(now, 2);
    // The payments below go back no further than this month, so no client has paid for a time
    // before joining.
    const CalendarMonth joined{joinMes, joinAnio};
    std::vector<std::int64_t> clients;
    for (std::size_t index = 0; index < demoClients.size(); ++index) {
        ClientEntry client;
        client.idCentroDeportivo = center.value();
        client.nombre = demoClients[index].nombre;
        client.apellidos = demoClients[index].apellidos;
        client.direccion = "Calle " + std::to_string(index + 1);
        client.ciudad = "Madrid";
        client.provincia = "Madrid";
        client.pais = "España";
        // Runs from 28010 to 28049; adding 10 keeps the last part at two digits and the code at
        // five.
        client.codigoPostal = "280" + std::to_string(10 + index % 40);
        client.email = "abonado" + std::to_string(index + 1) + "@centro.example";
        // Nine digits, from 600000010 to 600000049, different for each client.
        client.numeroTelefono = "6000000" + std::to_string(10 + index);
        // The fixed "0" and "1" hold because the month stays within 1 to 9 and the day within 10
        // to 19. The first client gets 1960-01-10 and the fortieth 1999-04-19. A longer client
        // table would also move the years on.
        client.fechaNacimiento = std::to_string(1960 + index) + "-0" +
                                 std::to_string(1 + index % 9) + "-1" + std::to_string(index % 10);
        const Outcome<std::int64_t> id = ClientStore::create(sql, owner, client, joined);
        if (!id.ok()) {
            return id.error();
        }
        clients.push_back(id.value());
        // Every third client, starting with the first, has the higher fee: 14 of the 40.
        const FeeEntry fee{id.value(), index % 3 == 0 ? 4550 : 3000, "Mensual"};
        if (const auto saved = ClientStore::saveFee(sql, owner, fee); !saved.ok()) {
            return saved.error();
        }
    }

    for (std::size_t index = 0; index < demoEquipment.size(); ++index) {
        EquipmentEntry item{
            0, center.value(), demoEquipment[index][0], demoEquipment[index][1], {}};
        const Outcome<std::int64_t> itemId = EquipmentStore::create(sql, owner, item);
        if (!itemId.ok()) {
            return itemId.error();
        }
        // Each item gets three one-hour reservations on consecutive days, so they cannot overlap.
        // The first item has today at 9, tomorrow at 11 and the day after at 13; the fifth starts
        // four days from now.
        for (int slot = 0; slot < 3; ++slot) {
            const int day = static_cast<int>(index) + slot;
            const int hour = 9 + 2 * slot;
            const ReservationEntry reservation{0, itemId.value(),
                                               clients[(index * 3 + slot) % clients.size()],
                                               dayAt(now, day, hour), dayAt(now, day, hour + 1)};
            const auto reserved = EquipmentStore::reserve(sql, rowLock, owner, reservation);
            if (!reserved.ok()) {
                return reserved.error();
            }
        }
    }

    for (int back = 0; back < 3; ++back) {
        const auto [mes, anio] = monthsBefore(now, back);
        for (std::size_t index = 0; index < clients.size(); ++index) {
            // Fewer clients have paid the current month than the two before.
            if ((index + static_cast<std::size_t>(back)) % (back == 0 ? 3 : 5) == 0) {
                continue;
            }
            const auto paid = PaymentStore::create(sql, owner, clients[index], mes, anio);
            if (!paid.ok()) {
                return paid.error();
            }
        }
    }
    return std::nullopt;
}

}  // namespace

bool addDemoData(Database& database, std::string& report) {
    // sodium_init gives 1 when the library was already initialised, so only a negative result is a
    // failure.
    if (sodium_init() < 0) {
        report = "demo: libsodium cannot start\n";
        return false;
    }
    const auto present = inTransaction<bool>(database, TransactionKind::read, [](SqlSession& sql) {
        return AccountStore::findCredentials(sql, demoManagerEmail).has_value();
    });
    // A failed read is kept apart from "not present"; taking it for absence would start adding the
    // data a second time.
    if (!present.ok()) {
        report = "demo: the database cannot be read\n";
        return false;
    }
    // Counts as success, so the server can be started with the demo option again and again. A
    // password set in the environment later does not change the stored one.
    if (present.value()) {
        report = std::string("demo manager: ") + demoManagerEmail +
                 " (already present; its password was printed when it was added)\n";
        return true;
    }
    const char* chosen = std::getenv("CENTRO_DEMO_PASSWORD");
    const std::string password = chosen && *chosen ? chosen : randomPassword();
    // Hashed before the write transaction opens, because password hashing is slow on purpose and
    // would keep the transaction open meanwhile.
    const Outcome<std::string> hash = hashPassword(password);
    if (!hash.ok()) {
        report = "demo: the password cannot be hashed\n";
        return false;
    }
    const auto added = inTransaction<bool>(database, TransactionKind::write, [&](SqlSession& sql) {
        const std::optional<Refusal> refused =
            insertDemo(sql, database.rowLockClause(), hash.value());
        // The refusal becomes the transaction's outcome, so nothing of a partial demo stays and a
        // later start can try again from the beginning.
        if (refused) {
            return Outcome<bool>(*refused);
        }
        return Outcome<bool>(true);
    });
    if (!added.ok()) {
        report = "demo: the demo data cannot be added: " + added.error().message + "\n";
        return false;
    }
    // A password chosen by whoever started the server is known to them and stays out of the
    // log; a random one is printed this once, or nobody could sign in.
    report = std::string("demo manager: ") + demoManagerEmail + " password: " +
             (chosen && *chosen ? std::string("the one in CENTRO_DEMO_PASSWORD") : password) + "\n";
    return true;
}
