// SPDX-License-Identifier: Apache-2.0
#include "screens/PaymentReminder.h"

#include "screens/SurnameSections.h"

// Sorts the pending clients into those who can be written to and those without an address, then
// builds one mailto link for the whole group. The link goes to the centre and carries the clients
// as bcc, so they do not see each other's addresses.
PaymentReminder paymentReminder(const std::string& centreEmail, const std::string& centreName,
                                std::span<const ClientRef> pending, std::int64_t month,
                                std::int64_t year) {
    PaymentReminder reminder;
    QStringList addresses;
    for (const ClientRef& client : pending) {
        const QString email = QString::fromStdString(client->email).trimmed();
        if (email.isEmpty()) {
            // Compared after trimming, so an address of spaces counts as missing. Such clients are
            // listed by name for the caller to show.
            reminder.withoutEmail << QString::fromStdString(SurnameSections::rowText(*client));
        } else if (!addresses.contains(email)) {
            // Clients sharing exactly the same address, such as a family, get it into the link
            // once.
            addresses << email;
        }
    }
    // With nobody to write to the link stays empty, which the caller tests before opening it;
    // withoutEmail is still filled.
    if (addresses.isEmpty()) return reminder;

    const QString monthText = QStringLiteral("%1/%2").arg(month).arg(year);
    const QString body =
        QStringLiteral(
            "Hola:\n\nSegún nuestros registros, la cuota de %1 está pendiente de pago. Le "
            "agradeceríamos que la abonara en cuanto le sea posible. Si ya la ha pagado, le "
            "rogamos que disculpe este mensaje.\n\nMuchas gracias y un saludo,\n%2")
            .arg(monthText, QString::fromStdString(centreName));
    // Escapes everything that could end a field early: a "&" in the centre's name becomes %26 and
    // a line break %0A. "@" and "," stay, since they structure the address list.
    const auto encoded = [](const QString& text) {
        return QUrl::toPercentEncoding(text, QByteArrayLiteral("@,"));
    };
    reminder.link = QUrl::fromEncoded(
        "mailto:" + encoded(QString::fromStdString(centreEmail)) +
            "?bcc=" + encoded(addresses.join(QLatin1Char(','))) + "&subject=" +
            encoded(QStringLiteral("Cuota pendiente de ") + monthText) + "&body=" + encoded(body),
        QUrl::StrictMode);
    return reminder;
}
