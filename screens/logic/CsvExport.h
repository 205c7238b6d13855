// SPDX-License-Identifier: Apache-2.0
#pragma once
// The CSV files the lists export, in CsvTable's form.

#include "model/Client.h"
#include "model/Payment.h"
#include "model/Receipt.h"

#include <cstdint>
#include <span>
#include <string>

// Every client with every field and its fee, one row each after the header; fees[i] is the fee
// of clients[i] (an empty one when it has none).
std::string clientsCsv(std::span<const ClientRef> clients, std::span<const ReceiptRef> fees);

// A month's paid and then pending clients with the amount of each one's fee;
// paidFees[i] goes with paid[i], pendingFees[i] with pending[i].
std::string paymentsCsv(std::span<const PaymentRef> paid, std::span<const ReceiptRef> paidFees,
                        std::span<const PaymentRef> pending,
                        std::span<const ReceiptRef> pendingFees);
