#pragma once
// The answers in exactly the forms the client reads: ids always as JSON numbers, dates as the
// texts stored, fees with a numeric "importe".

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/Center.h"
#include "model/MonthMoney.h"
#include "model/Receipt.h"
#include "server/Entries.h"

// {"<key>": id}, the answer of every creation that reports an id.
nlohmann::json idAnswer(const char* key, std::int64_t id);

nlohmann::json centreAnswer(const Center& centre);
nlohmann::json clientAnswer(const ClientEntry& client);
nlohmann::json clientsAnswer(const std::vector<ClientEntry>& clients);
// {"idAbonado", "importe" as a number, "periodicidad"}
nlohmann::json feeAnswer(const Receipt& fee);
// Items with their "reservas", in the stored order.
nlohmann::json equipmentAnswer(const std::vector<EquipmentEntry>& items);
// Elements embed the client under "idAbonado"; "idPagoAbonado" only in the paid list.
nlohmann::json paidAnswer(const std::vector<PaymentEntry>& payments);
nlohmann::json pendingAnswer(const std::vector<PaymentEntry>& payments);
// {"pagados", "importePagado", "pendientes", "importePendiente"}
nlohmann::json summaryAnswer(const MonthSummary& summary);
// [{"idAbonado": id, "meses": [{"mes", "anio"}, …]}, …]
nlohmann::json debtsAnswer(const std::vector<ClientDebt>& debts);
