// SPDX-License-Identifier: Apache-2.0
#pragma once
// The texts of a client's direct-debit mandate on the client's details screen: its state, the
// holder a new mandate starts with, and the name its printed form is offered under.

#include <string>
#include <string_view>

#include "model/Client.h"
#include "model/Mandate.h"

// "Activo", "Anulado", "Caducado"; a mandate a return ended adds the reason in words
// ("Anulado: Cuenta cancelada"), or its code when it is not one of the known reasons.
std::string mandateStateText(const Mandate& mandate);

// "Ana Pérez García": the name and surnames, the blanks around each left out.
std::string fullName(const Client& client);

// "mandato-MANDATO-41-1.pdf". The reference's characters that a file name should not carry
// ('/' and the SEPA set's punctuation) become '-'.
std::string mandateFileName(std::string_view reference);
