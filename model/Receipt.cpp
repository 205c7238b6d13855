#include "model/Receipt.h"

#include <utility>

#include "model/AmountText.h"
#include "model/JsonRead.h"
#include "model/JsonWrite.h"

Receipt::Receipt(std::int64_t idAbonado, double importe, std::string periodicidad)
    : idAbonado(idAbonado), importe(importe), periodicidad(std::move(periodicidad)) {}

std::string Receipt::jsonRepresentation() const {
    return prettyJson({
        {"idAbonado", std::to_string(idAbonado)},
        {"importe", amountText(importe)},
        {"periodicidad", periodicidad},
    });
}

std::optional<ReceiptRef> readReceipt(simdjson::ondemand::value value) {
    using namespace jsonread;
    static constexpr Names<2> names = {"importe", "periodicidad"};
    ReceiptRef receipt = std::make_shared<Receipt>(0, 0.0, "");
    Receipt& r = *receipt;
    const auto seen = readMembers(value, names, [&r](int index, Value& member) {
        return index == 0 ? readNumber(member, r.importe) : readText(member, r.periodicidad);
    });
    if (!seen || *seen != firstMembers(names.size())) return std::nullopt;
    return receipt;
}
