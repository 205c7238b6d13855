// SPDX-License-Identifier: Apache-2.0
#include "server/http/RequestBodies.h"

#include <initializer_list>
#include <string>

#include "model/Credentials.h"
#include "model/Debit.h"
#include "model/Equipment.h"
#include "model/FieldLimits.h"
#include "model/Mandate.h"
#include "model/Payment.h"
#include "model/Remittance.h"
#include "model/Reservation.h"
#include "model/User.h"

namespace {

// Reads the body's form of `Keys` into the record `form` starts from; the first fault found on
// the way is the answer.
template <class Keys, jsonkeys::Forms bodyForm, jsonkeys::Forms required = bodyForm, class Record>
Outcome<Record> readBody(std::string_view body, Record form) {
    // An empty string means no fault. `form` is this function's own copy, so a record filled only
    // in part is dropped when a fault comes back. `required` defaults to the whole body form; a
    // caller passes a smaller set to let members be left out, and those keep the value `form` came
    // in with.
    const std::string fault = jsonkeys::readBody<Keys::table, bodyForm, required>(body, form);
    if (!fault.empty()) return Refusal::invalid(fault);
    return form;
}

// A text member of a body: its longest text and whether it must hold more than blanks.
struct TextRule {
    const char* member;
    // A reference, not a copy: the string must outlive the rule. The readers point it into their
    // own `read`, which lasts until withTexts has returned.
    const std::string& text;
    std::size_t longest;
    bool required = false;
};

// The record as read, or the 400 naming the first member whose text breaks its rule.
template <class Record>
Outcome<Record> withTexts(Outcome<Record> read, std::initializer_list<TextRule> rules) {
    // A refusal from the reading goes through unchanged, so faults of form are answered before
    // faults of text.
    if (!read.ok()) return read;
    // Rules are tried in the order listed and the first broken one is the answer, so the order of
    // a reader's list decides which member is named when several are wrong.
    for (const TextRule& rule : rules) {
        if (!fieldlimits::fits(rule.text, rule.longest)) {
            return Refusal::invalid(std::string(rule.member) + " must have at most " +
                                    std::to_string(rule.longest) + " characters");
        }
        // Blankness counts only for rows marked required: a nombre of three spaces is refused,
        // while a ciudad of three spaces passes. Length is tested first, so an overlong text of
        // blanks is answered as too long.
        if (rule.required && fieldlimits::isBlank(rule.text)) {
            return Refusal::invalid(std::string(rule.member) + " must not be blank");
        }
    }
    return read;
}

// Lets a rule's last field read as a word in the lists below; rows without it keep the default,
// false.
constexpr bool required = true;

Outcome<EquipmentEntry> withItemTexts(Outcome<EquipmentEntry> read) {
    // Must come before value(): a refusal holds no record for the rules to refer to. The readers
    // below that build their own lists test for the same reason.
    if (!read.ok()) return read;
    const EquipmentEntry& item = read.value();
    // `read` is passed as a copy while the rules refer to the strings of the original. Moving it
    // instead would leave the rules looking at emptied strings, and the limits would no longer be
    // checked.
    return withTexts(
        read, {{"nombreEquipamiento", item.nombreEquipamiento, fieldlimits::itemName, required},
               {"descripcionEquipamiento", item.descripcionEquipamiento, fieldlimits::itemText}});
}

}  // namespace

Outcome<CredentialsEntry> readCredentialsBody(std::string_view body) {
    using Keys = CredentialsKeys<CredentialsEntry>;
    Outcome<CredentialsEntry> read = readBody<Keys, Keys::body>(body, CredentialsEntry{});
    if (!read.ok()) return read;
    const CredentialsEntry& entry = read.value();
    // Neither text is marked required, so an empty or blank one passes here; leaving the member
    // out is already a fault of the reading.
    return withTexts(read, {{"email", entry.email, fieldlimits::email},
                            {"password", entry.password, fieldlimits::longestPassword}});
}

Outcome<UserEntry> readUserBody(std::string_view body) {
    using Keys = UserKeys<UserEntry>;
    // Keys::always is the smaller set that must be present. A body without "email" keeps the empty
    // string of UserEntry{}, which then passes its length rule.
    Outcome<UserEntry> read = readBody<Keys, Keys::body, Keys::always>(body, UserEntry{});
    if (!read.ok()) return read;
    const UserEntry& user = read.value();
    // pais is required here, unlike in readClientBody, where only nombre and apellidos must hold
    // more than blanks.
    return withTexts(read, {{"nombre", user.nombre, fieldlimits::name, required},
                            {"apellidos", user.apellidos, fieldlimits::surnames, required},
                            {"ciudad", user.ciudad, fieldlimits::place},
                            {"provincia", user.provincia, fieldlimits::place},
                            {"pais", user.pais, fieldlimits::place, required},
                            {"email", user.email, fieldlimits::email}});
}

Outcome<Center> readCenterBody(std::string_view body) {
    using Keys = CenterKeys<Center>;
    // Reading starts from a copy of the record Center::empty() points to, not from a
    // default-constructed one as in most readers here.
    Outcome<Center> read = readBody<Keys, Keys::body>(body, *Center::empty());
    if (!read.ok()) return read;
    const Center& centre = read.value();
    // One limit serves all nine texts; only nombreCentro must also hold more than blanks.
    constexpr std::size_t longest = fieldlimits::centerText;
    return withTexts(read, {{"nombreCentro", centre.nombreCentro, longest, required},
                            {"tipoCentro", centre.tipoCentro, longest},
                            {"direccion", centre.direccion, longest},
                            {"ciudad", centre.ciudad, longest},
                            {"provincia", centre.provincia, longest},
                            {"pais", centre.pais, longest},
                            {"codigoPostal", centre.codigoPostal, longest},
                            {"numeroTelefono", centre.numeroTelefono, longest},
                            {"emailContacto", centre.emailContacto, longest}});
}

Outcome<ClientEntry> readClientBody(std::string_view body) {
    using Keys = ClientKeys<ClientEntry>;
    Outcome<ClientEntry> read = readBody<Keys, Keys::body>(body, ClientEntry{});
    if (!read.ok()) return read;
    const ClientEntry& client = read.value();
    return withTexts(read, {{"nombre", client.nombre, fieldlimits::name, required},
                            {"apellidos", client.apellidos, fieldlimits::surnames, required},
                            {"direccion", client.direccion, fieldlimits::address},
                            {"ciudad", client.ciudad, fieldlimits::place},
                            {"provincia", client.provincia, fieldlimits::place},
                            {"pais", client.pais, fieldlimits::place},
                            {"codigoPostal", client.codigoPostal, fieldlimits::postalCode},
                            {"email", client.email, fieldlimits::email},
                            {"numeroTelefono", client.numeroTelefono, fieldlimits::phone}});
}

Outcome<Receipt> readReceiptBody(std::string_view body) {
    using Keys = ReceiptKeys<Receipt>;
    Outcome<Receipt> read = readBody<Keys, Keys::body>(body, Receipt(0, 0, ""));
    // The sign is looked at only once the reading succeeded, since a refusal has no importe. An
    // amount of -0.01 is refused by this test, while 0 passes it.
    if (read.ok() && read.value().importe < 0) {
        return Refusal::invalid("importe must not be negative");
    }
    return read;
}

Outcome<EquipmentEntry> readEquipmentBody(std::string_view body) {
    using Keys = EquipmentKeys<EquipmentEntry>;
    // Creation and update share the text rules of withItemTexts and differ only in the form, so a
    // changed limit applies to both.
    return withItemTexts(readBody<Keys, Keys::body>(body, EquipmentEntry{}));
}

Outcome<EquipmentEntry> readEquipmentUpdateBody(std::string_view body) {
    using Keys = EquipmentKeys<EquipmentEntry>;
    return withItemTexts(readBody<Keys, Keys::update>(body, EquipmentEntry{}));
}

Outcome<ReservationEntry> readReservationBody(std::string_view body) {
    using Keys = ReservationKeys<ReservationEntry>;
    // No text rules follow, so the key table's form alone decides what is accepted.
    return readBody<Keys, Keys::body>(body, ReservationEntry{});
}

Outcome<PaymentRequest> readPaymentBody(std::string_view body) {
    using Keys = PaymentKeys<PaymentRequest>;
    PaymentRequest payment;
    // The same steps as readBody above, with Keys::known as the members that must be present;
    // others of the body form may be missing and leave `payment` as it was constructed.
    const std::string fault =
        jsonkeys::readBody<Keys::table, Keys::body, Keys::known>(body, payment);
    if (!fault.empty()) return Refusal::invalid(fault);
    return payment;
}

Outcome<ClientImport> readClientImportBody(std::string_view body) {
    using Keys = ClientImportKeys<>;
    return readBody<Keys, Keys::body>(body, ClientImport{});
}

Outcome<Done> readAnyObjectBody(std::string_view body) {
    // The callback reports as the key tables do: an empty string for success, otherwise the fault.
    // readUnused goes through the value without keeping anything, so success has only Done to
    // return.
    const std::string fault = jsonkeys::readWholeBody(body, [](jsonkeys::Value& value) {
        return jsonread::readUnused(value) ? std::string() : std::string("the body is not JSON");
    });
    if (!fault.empty()) return Refusal::invalid(fault);
    return Done{};
}

Outcome<CreditorData> readCreditorDataBody(std::string_view body) {
    return readBody<CreditorDataKeys<>, CreditorDataForms::body>(body, CreditorData{});
}

Outcome<MandateEntry> readMandateBody(std::string_view body) {
    return readBody<MandateKeys<MandateEntry>, MandateForms::body>(body, MandateEntry{});
}

Outcome<RemittanceEntry> readRemittanceBody(std::string_view body) {
    // The form used is `order`, not `body` as for the creditor data and the mandate.
    return readBody<RemittanceKeys<RemittanceEntry>, RemittanceForms::order>(body,
                                                                             RemittanceEntry{});
}

Outcome<DebitReturn> readDebitReturnBody(std::string_view body) {
    // The body is read into a whole Debit through the debit's own key table, with a form for the
    // return, and only motivo is taken from it.
    const Outcome<Debit> read = readBody<DebitKeys<>, DebitForms::returnBody>(body, Debit{});
    // The refusal is handed over by itself because the two outcomes hold different types.
    if (!read.ok()) return read.error();
    // motivo is dereferenced without a test: this relies on returnBody listing it, as readBody
    // requires every member of the form by default. A form that made it optional would need a
    // check here.
    return DebitReturn{*read.value().motivo};
}
