// SPDX-License-Identifier: Apache-2.0
// The reminder to a month's pending clients: one mailto: link with each address once in BCC, its
// texts percent-encoded, and the clients without an address named instead; the clients a
// remittance of the month debits are told the amount and the day instead of being asked to pay.

#include "screens/logic/PaymentReminder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The id matters only to tests that pass debits, since those are looked up by idAbonado; the
// others leave it at 0.
ClientRef client(const char* nombre, const char* apellidos, const char* email,
                 std::int64_t id = 0) {
    auto made = std::make_shared<Client>(nombre, apellidos, "", "", "", "", "", email, "", Date{});
    made->idAbonado = id;
    return made;
}

// The value of a member of a mailto: link's query, percent-decoded.
std::string member(const std::string& link, const std::string& name) {
    // The first member of the query follows a "?" and the later ones an "&". Searching with that
    // sign and the "=" keeps a name from matching inside a longer one or inside a text.
    std::size_t start = link.find('?' + name + '=');
    if (start == std::string::npos) start = link.find('&' + name + '=');
    // A marker instead of an empty string, so that an absent member is not mistaken for one with
    // an empty value.
    if (start == std::string::npos) return "(none)";
    // The 2 covers the sign before the name and the "=" after it: for "?bcc=" the value begins
    // five characters after the "?".
    const std::size_t from = start + name.size() + 2;
    // For the last member find gives npos, and the huge length that results is cut by substr to
    // the end of the link.
    const std::string raw = link.substr(from, link.find('&', from) - from);
    std::string text;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '%') {
            // One byte per escape: "2F" read in base 16 is 47, the slash. A letter such as ú comes
            // as %C3%BA and is whole again once both bytes are appended.
            text += static_cast<char>(std::stoi(raw.substr(i + 1, 2), nullptr, 16));
            // Skips the two hexadecimal digits; the loop's own step skips the percent sign.
            i += 2;
        } else {
            text += raw[i];
        }
    }
    return text;
}

TEST(PaymentReminderTest, EachAddressOnceInBccAndTheTextsEncodedAsUtf8) {
    // Ana appears twice, once with spaces around her address, so the address has to be trimmed
    // before duplicates are dropped. Luis's address is only blanks and counts as none.
    const std::vector<ClientRef> pending = {
        client("Ana", "Pérez", " ana@correo.es "), client("Eva", "Gómez", ""),
        client("Sara", "Ávila", "sara+cuotas@correo.es"), client("Ana", "Pérez", "ana@correo.es"),
        client("Luis", "Ruiz", " \t")};
    const PaymentReminder reminder =
        paymentReminder("norte@example.com", "Centro Norte", pending, 11, 2026);
    // The plus sign in Sara's address must be written %2B, because some mail programs read a bare
    // plus as a space. The commas between addresses stay as they are, since they separate the
    // recipients.
    EXPECT_EQ(reminder.link.substr(0, reminder.link.find("&body=")),
              "mailto:norte@example.com?bcc=ana@correo.es,sara%2Bcuotas@correo.es"
              "&subject=Cuota%20pendiente%20de%2011%2F2026");
    // The 6 is the length of "&body=".
    const std::string body = reminder.link.substr(reminder.link.find("&body=") + 6);
    EXPECT_TRUE(body.starts_with("Hola%3A%0A%0ASeg%C3%BAn%20nuestros%20registros")) << body;
    EXPECT_TRUE(body.ends_with("un%20saludo,%0ACentro%20Norte")) << body;
    // Only these characters may appear in the encoded body. A bare "&" would end it early and
    // start another member, and spaces, line breaks or bytes outside ASCII do not belong in a
    // link.
    EXPECT_EQ(body.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                     "0123456789-._~@,%"),
              std::string::npos)
        << body;
    EXPECT_THAT(reminder.withoutEmail, ElementsAre("Gómez, Eva", "Ruiz, Luis"));
}

TEST(PaymentReminderTest, NoLinkWhenNobodyHasAnAddress) {
    const std::vector<ClientRef> pending = {client("Eva", "Gómez", "")};
    const PaymentReminder reminder =
        paymentReminder("norte@example.com", "Norte", pending, 1, 2027);
    EXPECT_THAT(reminder.link, IsEmpty());
    EXPECT_THAT(reminder.withoutEmail, ElementsAre("Gómez, Eva"));
    // With no pending clients there is nobody to name either, so the list is empty.
    EXPECT_THAT(paymentReminder("norte@example.com", "Norte", {}, 1, 2027).withoutEmail, IsEmpty());
}

// 1 February 2027, the day of the January remittance.
constexpr std::chrono::year_month_day collection{std::chrono::year(2027), std::chrono::February,
                                                 std::chrono::day(1)};

TEST(PaymentReminderTest, ClientsInARemittanceAreToldTheAmountAndDayOfTheirDebit) {
    // The ids tie the clients to the debits below. Sara, with 5, is the only one without a debit;
    // Eva has one but no address; Pablo and Irene share an address and have a debit each.
    const std::vector<ClientRef> pending = {
        client("Ana", "Pérez", "ana@correo.es", 3),   client("Sara", "Ávila", "sara@correo.es", 5),
        client("Luis", "Ruiz", "luis@correo.es", 4),  client("Eva", "Gómez", "", 9),
        client("Marta", "Gil", "marta@correo.es", 6), client("Pablo", "Sanz", "casa@correo.es", 7),
        client("Irene", "Sanz", "casa@correo.es", 8)};
    // Keyed by idAbonado, with the amount in cents: 4550 is shown as 45,50 €.
    const std::map<std::int64_t, MonthDebit> debits = {
        {3, {4550, collection}}, {4, {4550, collection}}, {6, {3000, collection}},
        {7, {4550, collection}}, {8, {3000, collection}}, {9, {4550, collection}}};
    const PaymentReminder reminder =
        paymentReminder("sur@example.com", "Centro Deportivo Sur", pending, 1, 2027, debits);

    // Only Sara has no debit: she alone is asked to pay.
    EXPECT_EQ(member(reminder.link, "bcc"), "sara@correo.es");
    EXPECT_EQ(member(reminder.link, "subject"), "Cuota pendiente de 1/2027");
    // Eva is named although she is debited, because without an address no notice can reach her.
    // Sara's reminder does not depend on that.
    EXPECT_THAT(reminder.withoutEmail, ElementsAre("Gómez, Eva"));

    // One message per set of debits: 30 € alone, the family's two, 45,50 € alone.
    ASSERT_EQ(reminder.debitNotices.size(), 3u);
    for (const std::string& notice : reminder.debitNotices) {
        EXPECT_TRUE(notice.starts_with("mailto:sur@example.com?bcc=")) << notice;
        EXPECT_EQ(member(notice, "subject"), "Aviso de cargo de la cuota de 1/2027");
    }
    // The notices are expected in the order of their debits: 30 €, then 30 € with 45,50 €, then
    // 45,50 €. Marta's comes first although she is fifth in the pending list.
    EXPECT_EQ(member(reminder.debitNotices[0], "bcc"), "marta@correo.es");
    EXPECT_EQ(member(reminder.debitNotices[0], "body"),
              "Hola:\n\nLe informamos de que el 1/2/2027 se cargará en su cuenta el recibo de "
              "30,00 € de la cuota de enero 2027. No necesita hacer nada más.\n\nMuchas gracias "
              "y un saludo,\nCentro Deportivo Sur");
    EXPECT_EQ(member(reminder.debitNotices[1], "bcc"), "casa@correo.es");
    // Two debits at one address make one message with a line for each. The 30 € line comes first
    // although Pablo, whose debit is 45,50 €, precedes Irene in the pending list.
    EXPECT_EQ(member(reminder.debitNotices[1], "body"),
              "Hola:\n\nLe informamos de que se cargarán en su cuenta estos recibos de la cuota "
              "de enero 2027:\n- el 1/2/2027, 30,00 €\n- el 1/2/2027, 45,50 €\nNo necesita "
              "hacer nada más.\n\nMuchas gracias y un saludo,\nCentro Deportivo Sur");
    // Ana and Luis have the same amount and day, so one text serves both; being in BCC, neither
    // sees the other's address.
    EXPECT_EQ(member(reminder.debitNotices[2], "bcc"), "ana@correo.es,luis@correo.es");
    EXPECT_EQ(member(reminder.debitNotices[2], "body"),
              "Hola:\n\nLe informamos de que el 1/2/2027 se cargará en su cuenta el recibo de "
              "45,50 € de la cuota de enero 2027. No necesita hacer nada más.\n\nMuchas gracias "
              "y un saludo,\nCentro Deportivo Sur");
}

TEST(PaymentReminderTest, NoReminderToPayWhenEveryAddressedClientIsDebited) {
    const std::vector<ClientRef> pending = {client("Ana", "Pérez", "ana@correo.es", 3)};
    const PaymentReminder reminder =
        paymentReminder("sur@example.com", "Sur", pending, 1, 2027, {{3, {4550, collection}}});
    // An empty link means there is nobody to ask for payment; the notice of the debit is still
    // made.
    EXPECT_THAT(reminder.link, IsEmpty());
    ASSERT_EQ(reminder.debitNotices.size(), 1u);
    EXPECT_EQ(member(reminder.debitNotices[0], "bcc"), "ana@correo.es");
}

}  // namespace
