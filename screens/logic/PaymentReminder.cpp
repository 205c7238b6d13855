// SPDX-License-Identifier: Apache-2.0
#include "screens/logic/PaymentReminder.h"

#include "screens/logic/SurnameSections.h"

#include <algorithm>
#include <string_view>

namespace {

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

}  // namespace

PaymentReminder paymentReminder(const std::string& centerEmail, const std::string& centerName,
                                std::span<const ClientRef> pending, std::int64_t month,
                                std::int64_t year) {
    PaymentReminder reminder;
    std::vector<std::string> addresses;
    for (const ClientRef& client : pending) {
        std::string email = trimmed(client->email);
        if (email.empty()) {
            reminder.withoutEmail.push_back(SurnameSections::rowText(*client));
        } else if (std::ranges::find(addresses, email) == addresses.end()) {
            addresses.push_back(std::move(email));
        }
    }
    if (addresses.empty()) return reminder;

    std::string bcc;
    for (const std::string& address : addresses) bcc += (bcc.empty() ? "" : ",") + address;
    const std::string monthText = std::to_string(month) + "/" + std::to_string(year);
    const std::string body =
        "Hola:\n\nSegún nuestros registros, la cuota de " + monthText +
        " está pendiente de pago. Le agradeceríamos que la abonara en cuanto le sea posible. Si "
        "ya la ha pagado, le rogamos que disculpe este mensaje.\n\nMuchas gracias y un saludo,\n" +
        centerName;
    reminder.link = "mailto:" + encoded(centerEmail) + "?bcc=" + encoded(bcc) +
                    "&subject=" + encoded("Cuota pendiente de " + monthText) +
                    "&body=" + encoded(body);
    return reminder;
}
