// SPDX-License-Identifier: Apache-2.0
#include "screens/logic/PaymentReminder.h"

#include "model/sepa/MonthlyFeeText.h"
#include "screens/logic/CollectionTexts.h"
#include "screens/logic/MoneyTexts.h"
#include "screens/logic/SurnameSections.h"

#include <algorithm>
#include <chrono>
#include <string_view>
#include <utility>

namespace {

// What one address is told it will be debited: (day, cents), in that order.
using DebitList = std::vector<std::pair<std::chrono::sys_days, std::int64_t>>;

// Sorts the pending clients by how they can be told and writes the mailto: links. paymentReminder
// puts each client in one of three groups: without an address, to pay, or to be debited. Those to
// pay share one message; those to be debited are grouped again by what they are told, with one
// message for each different list of debits. Message joins the addresses and encodes the parts of
// the link, and debitText words the notice. An address shared by two clients can get both kinds of
// message.
std::string trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

// Every byte but the unreserved ones and '@' and ',' as %XX (RFC 3986 with the addresses left
// readable).
std::string encoded(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char c : text) {
        // Where char is signed, a byte of "ñ" would be negative and index outside hex. As
        // unsigned, its bytes C3 B1 give "%C3%B1"; '&' gives "%26", so no text can end its field
        // of the link early.
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') ||
            std::string_view("-._~@,").find(c) != std::string_view::npos) {
            out += c;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 0x0F];
        }
    }
    return out;
}

// Keeps the order in which addresses are first met. The comparison is exact, so a difference in
// case makes two addresses.
void addOnce(std::vector<std::string>& addresses, std::string address) {
    if (std::ranges::find(addresses, address) == addresses.end())
        addresses.push_back(std::move(address));
}

// Holds references, so the two strings must outlive it; here they are paymentReminder's own
// parameters.
struct Message {
    const std::string& from;
    const std::string& signature;
    std::string link(const std::vector<std::string>& bcc, const std::string& subject,
                     const std::string& text) const {
        std::string addresses;
        for (const std::string& address : bcc)
            addresses += (addresses.empty() ? "" : ",") + address;
        const std::string body =
            "Hola:\n\n" + text + "\n\nMuchas gracias y un saludo,\n" + signature;
        return "mailto:" + encoded(from) + "?bcc=" + encoded(addresses) +
               "&subject=" + encoded(subject) + "&body=" + encoded(body);
    }
};

std::string debitText(const DebitList& debits, const std::string& fee) {
    const auto day = [](std::chrono::sys_days d) {
        return shortDayText(std::chrono::year_month_day(d));
    };
    // One debit is told in a sentence, several in a list with a line for each. The list must not
    // be empty; paymentReminder adds a debit to every list it starts.
    if (debits.size() == 1) {
        return "Le informamos de que el " + day(debits[0].first) +
               " se cargará en su cuenta el recibo de " + euroCents(debits[0].second) +
               " de la cuota de " + fee + ". No necesita hacer nada más.";
    }
    std::string text =
        "Le informamos de que se cargarán en su cuenta estos recibos de la cuota de " + fee + ":";
    for (const auto& [when, cents] : debits)
        text += "\n- el " + day(when) + ", " + euroCents(cents);
    return text + "\nNo necesita hacer nada más.";
}

}  // namespace

PaymentReminder paymentReminder(const std::string& centerEmail, const std::string& centerName,
                                std::span<const ClientRef> pending, std::int64_t month,
                                std::int64_t year,
                                const std::map<std::int64_t, MonthDebit>& debits) {
    PaymentReminder reminder;
    std::vector<std::string> toPay;
    std::vector<std::pair<std::string, DebitList>> toBeDebited;  // by address, as first met
    for (const ClientRef& client : pending) {
        std::string email = trimmed(client->email);
        const auto debit = debits.find(client->idAbonado);
        if (email.empty()) {
            reminder.withoutEmail.push_back(SurnameSections::rowText(*client));
        } else if (debit == debits.end()) {
            addOnce(toPay, std::move(email));
        } else {
            auto kept =
                std::ranges::find(toBeDebited, email, &decltype(toBeDebited)::value_type::first);
            // Adding to the vector may move its elements, so kept takes the iterator emplace
            // returns. The address is moved from only here, after the search that needed it.
            if (kept == toBeDebited.end())
                kept = toBeDebited.emplace(kept, std::move(email), DebitList{});
            // Clients with the same address add to one list, and equal debits are not merged: two
            // fees of 45,50 € on one day make two lines.
            kept->second.emplace_back(std::chrono::sys_days(debit->second.collectionDay),
                                      debit->second.cents);
        }
    }

    const Message message{centerEmail, centerName};
    const std::string monthText = std::to_string(month) + "/" + std::to_string(year);
    if (!toPay.empty()) {
        reminder.link = message.link(
            toPay, "Cuota pendiente de " + monthText,
            "Según nuestros registros, la cuota de " + monthText +
                " está pendiente de pago. Le agradeceríamos que la abonara en cuanto le sea "
                "posible. Si ya la ha pagado, le rogamos que disculpe este mensaje.");
    }

    std::map<DebitList, std::vector<std::string>> byDebits;
    for (auto& [address, list] : toBeDebited) {
        // Sorted, two lists with the same debits are equal whatever order their clients came in:
        // 45,50 € then 30,00 € on one day and the reverse both become 30,00 €, 45,50 €, and their
        // addresses share a message. The map's order is also the order of the notices.
        std::ranges::sort(list);
        byDebits[std::move(list)].push_back(address);
    }
    const std::string fee =
        std::string(sepa::spanishMonthName(static_cast<int>(month))) + " " + std::to_string(year);
    for (const auto& [list, addresses] : byDebits) {
        reminder.debitNotices.push_back(message.link(
            addresses, "Aviso de cargo de la cuota de " + monthText, debitText(list, fee)));
    }
    return reminder;
}
