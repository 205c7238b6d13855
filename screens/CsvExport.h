// SPDX-License-Identifier: Apache-2.0
#pragma once
// The CSV files the lists export (CsvTable's form), and writing one to disk.

#include "model/Client.h"
#include "model/Payment.h"
#include "model/Receipt.h"

#include <QString>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Every client with every field and its fee, one row each after the header; fees[i] is the fee
// of clients[i] (an empty one when it has none).
std::string clientsCsv(std::span<const ClientRef> clients, std::span<const ReceiptRef> fees);

// A month's paid and then pending clients with the amount of each one's fee;
// paidFees[i] goes with paid[i], pendingFees[i] with pending[i].
std::string paymentsCsv(std::span<const PaymentRef> paid, std::span<const ReceiptRef> paidFees,
                        std::span<const PaymentRef> pending,
                        std::span<const ReceiptRef> pendingFees);

// Replaces the file with the bytes, whole or not at all; false when it cannot be written.
bool writeFile(const QString& path, std::string_view bytes);
