// SPDX-License-Identifier: Apache-2.0
#include "server/http/RequestBodies.h"

#include "model/Credentials.h"
#include "model/Equipment.h"
#include "model/Payment.h"
#include "model/Reservation.h"
#include "model/User.h"

namespace {

// Reads the body's form of `Keys` into the record `form` starts from; the first fault found on
// the way is the answer.
template <class Keys, jsonkeys::Forms bodyForm, class Record>
Outcome<Record> readBody(std::string_view body, Record form) {
    const std::string fault = jsonkeys::readBody<Keys::table, bodyForm>(body, form);
    if (!fault.empty()) return Refusal::invalid(fault);
    return form;
}

}  // namespace

Outcome<CredentialsEntry> readCredentialsBody(std::string_view body) {
    using Keys = CredentialsKeys<CredentialsEntry>;
    return readBody<Keys, Keys::body>(body, CredentialsEntry{});
}

Outcome<UserEntry> readUserBody(std::string_view body) {
    using Keys = UserKeys<UserEntry>;
    return readBody<Keys, Keys::body>(body, UserEntry{});
}

Outcome<Center> readCenterBody(std::string_view body) {
    using Keys = CenterKeys<Center>;
    return readBody<Keys, Keys::body>(body, *Center::empty());
}

Outcome<ClientEntry> readClientBody(std::string_view body) {
    using Keys = ClientKeys<ClientEntry>;
    return readBody<Keys, Keys::body>(body, ClientEntry{});
}

Outcome<Receipt> readReceiptBody(std::string_view body) {
    using Keys = ReceiptKeys<Receipt>;
    return readBody<Keys, Keys::body>(body, Receipt(0, 0, ""));
}

Outcome<EquipmentEntry> readEquipmentBody(std::string_view body) {
    using Keys = EquipmentKeys<EquipmentEntry>;
    return readBody<Keys, Keys::body>(body, EquipmentEntry{});
}

Outcome<EquipmentEntry> readEquipmentUpdateBody(std::string_view body) {
    using Keys = EquipmentKeys<EquipmentEntry>;
    return readBody<Keys, Keys::update>(body, EquipmentEntry{});
}

Outcome<ReservationEntry> readReservationBody(std::string_view body) {
    using Keys = ReservationKeys<ReservationEntry>;
    return readBody<Keys, Keys::body>(body, ReservationEntry{});
}

Outcome<PaymentRequest> readPaymentBody(std::string_view body) {
    using Keys = PaymentKeys<PaymentRequest>;
    PaymentRequest payment;
    const std::string fault =
        jsonkeys::readBody<Keys::table, Keys::body, Keys::known>(body, payment);
    if (!fault.empty()) return Refusal::invalid(fault);
    return payment;
}

Outcome<Done> readAnyObjectBody(std::string_view body) {
    const std::string fault = jsonkeys::readWholeBody(body, [](jsonkeys::Value& value) {
        return jsonread::readUnused(value) ? std::string() : std::string("the body is not JSON");
    });
    if (!fault.empty()) return Refusal::invalid(fault);
    return Done{};
}
