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
// of clients[i] (an empty pointer, and an empty cell, when it has none).
std::string clientsCsv(std::span<const ClientRef> clients, std::span<const ReceiptRef> fees);

// A month's paid and then pending clients, each with its payment's amount: paid, or due (an
// empty cell when the payment holds none).
std::string paymentsCsv(std::span<const PaymentRef> paid, std::span<const PaymentRef> pending);
