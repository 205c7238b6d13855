// SPDX-License-Identifier: Apache-2.0
// The reminder to a month's pending clients: one mailto: link with each address once in BCC, its
// texts percent-encoded, and the clients without an address named instead.

#include "screens/logic/PaymentReminder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

ClientRef client(const char* nombre, const char* apellidos, const char* email) {
    return std::make_shared<Client>(nombre, apellidos, "", "", "", "", "", email, "", Date{});
}

TEST(PaymentReminderTest, EachAddressOnceInBccAndTheTextsEncodedAsUtf8) {
    const std::vector<ClientRef> pending = {
        client("Ana", "Pérez", " ana@correo.es "), client("Eva", "Gómez", ""),
        client("Sara", "Ávila", "sara+cuotas@correo.es"), client("Ana", "Pérez", "ana@correo.es"),
        client("Luis", "Ruiz", " \t")};
    const PaymentReminder reminder =
        paymentReminder("norte@example.com", "Centro Norte", pending, 11, 2026);
    EXPECT_EQ(reminder.link.substr(0, reminder.link.find("&body=")),
              "mailto:norte@example.com?bcc=ana@correo.es,sara%2Bcuotas@correo.es"
              "&subject=Cuota%20pendiente%20de%2011%2F2026");
    const std::string body = reminder.link.substr(reminder.link.find("&body=") + 6);
    EXPECT_TRUE(body.starts_with("Hola%3A%0A%0ASeg%C3%BAn%20nuestros%20registros")) << body;
    EXPECT_TRUE(body.ends_with("un%20saludo,%0ACentro%20Norte")) << body;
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
    EXPECT_THAT(paymentReminder("norte@example.com", "Norte", {}, 1, 2027).withoutEmail, IsEmpty());
}

}  // namespace
