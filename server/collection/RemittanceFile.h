// SPDX-License-Identifier: Apache-2.0
#pragma once
// The file of a remittance that the bank takes: a pain.008.001.02 document (ISO 20022,
// pain.008.001.02.xsd beside this file) of SEPA Core direct debits, made from plain data.
//
// The debits are grouped by collection date and sequence type, one PmtInf each, earliest date
// first and FRST before RCUR, each debit in its group in the order given; each group's PmtInfId
// is the MsgId followed by "-FRST-1", "-RCUR-2" and so on. Every text is written in the SEPA set
// and cut to the schema's length (sepaText); a BIC not known is written as NOTPROVIDED. Input
// that the file could not carry as it is (an identifier outside its set or too long, a wrong
// check digit, an amount out of range, a name with no character left…) is refused, naming the
// field, and nothing is written. The same input always gives the same bytes.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class SequenceType { first, recurring };  // FRST, RCUR

struct RemittanceCreditor {
    std::string name;        // Cdtr/Nm and InitgPty/Nm, at most 70 once in the SEPA set
    std::string creditorId;  // AT-02, "ES77000B85626240"
    std::string iban;
    std::string bic;  // empty when not known
};

struct RemittanceDebit {
    std::string endToEndId;  // unique in the file; leads back to the debit
    std::int64_t cents = 0;  // 1 to 99999999999
    std::string mandateId;
    std::chrono::year_month_day signatureDate;
    bool amended = false;  // the mandate changed since its last debit
    std::string debtorName;
    std::string debtorIban;
    std::string debtorBic;  // empty when not known
    SequenceType sequence = SequenceType::first;
    std::chrono::year_month_day collectionDate;  // a TARGET business day
    std::string remittanceText;                  // RmtInf/Ustrd, at most 140; left out when empty
};

struct RemittanceInput {
    RemittanceCreditor creditor;
    std::string messageId;
    std::chrono::local_seconds createdAt;  // CreDtTm, local time
    std::vector<RemittanceDebit> debits;
};

// Why an input cannot be written.
struct RemittanceRefusal {
    std::string field;                 // the file's element: "MsgId", "Dbtr/Nm", "InstdAmt"…
    std::optional<std::size_t> debit;  // the index of the debit it belongs to, if one
    std::string message;               // a sentence naming both
};

struct RemittanceFileResult {
    std::string xml;  // the document, UTF-8; empty when refused
    std::optional<RemittanceRefusal> refusal;

    bool ok() const { return !refusal; }
};

RemittanceFileResult writeRemittanceFile(const RemittanceInput& input);

// "SEPA" codes as the file writes them: FRST, RCUR.
const char* sequenceTypeCode(SequenceType sequence);
