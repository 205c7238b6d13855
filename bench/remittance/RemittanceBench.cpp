// SPDX-License-Identifier: Apache-2.0
// The remittance file of a month with 10,000 debits: written from its input and validated
// against the bank's schema, beside libxml2 validating the same bytes alone (parsed from memory,
// xmlSchemaValidateDoc, the schema loaded once for both). The debits carry accented names, both
// sequence types, two collection dates and BICs known or not, as a centre's month would.
// Counters (SideBySide.h): medians of wall and CPU time of each side and of their ratios, and
// the file's size. Goal: ratio <= 3.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/common/SideBySide.h"
#include "server/collection/RemittanceFile.h"
#include "tests/collection/support/PainSchema.h"

namespace {

using namespace std::chrono;

constexpr int kDebits = 10000;

RemittanceInput monthOfDebits() {
    const char* names[] = {"Ana Pérez García", "Ñúñez Çelik Müller & Hijos",
                           "José Ángel Fernández-Peñalver", "Mª Ángeles Íñiguez O'Brien"};
    const char* ibans[] = {"ES9121000418450200051332", "ES7921000813610123456789",
                           "ES6000491500051234567892", "DE89370400440532013000"};
    RemittanceInput input;
    input.creditor = {"Centro Deportivo Sur SL", "ES77000B85626240", "ES9121000418450200051332",
                      "CAIXESBBXXX"};
    input.messageId = "CENTRO-12-REM-2027-01";
    input.createdAt = local_days(year(2027) / 1 / 25) + hours(10) + minutes(30);
    input.debits.reserve(kDebits);
    for (int i = 0; i < kDebits; ++i) {
        RemittanceDebit debit;
        debit.endToEndId = "CENTRO-12-ADEUDO-" + std::to_string(100000 + i);
        debit.cents = 2500 + (i * 37) % 9000;
        debit.mandateId = "CENTRO-12-" + std::to_string(i) + "-1";
        debit.signatureDate = year(2026) / 3 / 14;
        debit.amended = i % 50 == 0;
        debit.debtorName = std::string(names[i % 4]) + " " + std::to_string(i);
        debit.debtorIban = ibans[i % 4];
        debit.debtorBic = i % 3 == 0 ? "BSCHESMMXXX" : "";
        debit.sequence = i % 10 == 0 ? SequenceType::first : SequenceType::recurring;
        debit.collectionDate = i % 5 == 0 ? year(2027) / 2 / 2 : year(2027) / 2 / 1;
        debit.remittanceText = "Cuota enero 2027 Centro Deportivo Sur";
        input.debits.push_back(std::move(debit));
    }
    return input;
}

void BM_WrittenAndValidated_AgainstValidation(benchmark::State& state) {
    const PainSchema schema;
    const RemittanceInput input = monthOfDebits();
    const RemittanceFileResult reference = writeRemittanceFile(input);
    if (!reference.ok() || !schema.problems(reference.xml).empty()) {
        state.SkipWithError("the file is not valid");
        return;
    }
    side_by_side::Pairs pairs("written_validated", "validated", "ms");
    bool valid = true;
    for (auto _ : state) {
        side_by_side::runPair(
            state, pairs,
            [&] {
                return side_by_side::measure([&] {
                    const RemittanceFileResult file = writeRemittanceFile(input);
                    valid = valid && file.ok() && schema.problems(file.xml).empty();
                });
            },
            [&] {
                return side_by_side::measure(
                    [&] { valid = valid && schema.problems(reference.xml).empty(); });
            });
        if (!valid) {
            state.SkipWithError("a file did not validate");
            return;
        }
    }
    pairs.report(state);
    state.counters["debits"] = kDebits;
    state.counters["file_MB"] = static_cast<double>(reference.xml.size()) / 1e6;
}

}  // namespace

BENCHMARK(BM_WrittenAndValidated_AgainstValidation)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

BENCHMARK_MAIN();
