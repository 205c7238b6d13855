// SPDX-License-Identifier: Apache-2.0
#include "server/collection/RemittanceFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "model/sepa/Bic.h"
#include "model/sepa/CreditorIdentifier.h"
#include "model/sepa/Iban.h"
#include "model/sepa/SepaText.h"
#include "tests/collection/ReadBack.h"
#include "tests/collection/support/PainSchema.h"

namespace {

using namespace std::chrono;

// Tests writeRemittanceFile by writing a file, validating it against the schema and reading it
// back with XPath to compare it with the input. Every test starts from sample(), a valid input
// that it uses as it is, changes in places or refills with other debits. expectFileOf holds the
// checks that any accepted file must pass, whatever its input. The schema is loaded on the first
// call here and then shared, since it does not change between files.
const PainSchema& schema() {
    static const PainSchema loaded;
    return loaded;
}

// Does not check that the day exists: date(2027, 2, 30) is built like any other, which the refusal
// cases rely on.
constexpr year_month_day date(int y, unsigned m, unsigned d) {
    return year_month_day{year(y), month(m), day(d)};
}

// Gives the ISO form, so 1 February 2027 becomes "2027-02-01", the text that the date elements are
// compared with.
std::string dateText(year_month_day d) {
    char out[16];
    std::snprintf(out, sizeof out, "%04d-%02u-%02u", static_cast<int>(d.year()),
                  static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
    return out;
}

// Builds a debit from the values that the tests vary and fixes the rest. The mandate reference is
// derived from the end-to-end id, so "R0-D1" gives "CENTRO-12-R0-D1". The prefix adds ten
// characters: an id of 26 would give a reference of 36, a length the writer has to refuse.
RemittanceDebit debit(std::string endToEndId, std::int64_t cents, std::string name,
                      std::string iban, std::string bic, SequenceType sequence,
                      year_month_day collection) {
    RemittanceDebit d;
    d.endToEndId = std::move(endToEndId);
    d.cents = cents;
    d.mandateId = "CENTRO-12-" + d.endToEndId;
    // Must stay before the collection dates used in this file, because a mandate signed after its
    // collection is refused.
    d.signatureDate = date(2026, 3, 14);
    d.debtorName = std::move(name);
    d.debtorIban = std::move(iban);
    d.debtorBic = std::move(bic);
    d.sequence = sequence;
    d.collectionDate = collection;
    d.remittanceText = "Cuota enero 2027 Centro Deportivo Sur";
    return d;
}

// Four debits that fall into three groups: 501 and 503 are first debits on 1 February, 502 is
// recurring on the same day and 504 is recurring on the 2nd. Between them they carry accents, an
// ampersand, an IBAN with spaces, a lower-case BIC with a space and two empty BICs, so the
// conversions are exercised by each test that keeps these debits. Tests address the debits by
// index, so their order matters.
RemittanceInput sample() {
    RemittanceInput input;
    input.creditor = {"Centro Deportivo Sur SL", "ES77000B85626240", "ES9121000418450200051332",
                      ""};
    input.messageId = "CENTRO-12-REM-7";
    // A local time without a zone, so the expected text is 10:30 wherever the test runs.
    input.createdAt = local_days(date(2027, 1, 25)) + hours(10) + minutes(30);
    input.debits = {
        debit("CENTRO-12-ADEUDO-501", 3000, "Ñúñez Çelik Müller & Hijos",
              "ES7921000813610123456789", "", SequenceType::first, date(2027, 2, 1)),
        debit("CENTRO-12-ADEUDO-502", 4550, "Pérez García, Ana", "ES60 0049 1500 0512 3456 7892",
              "bsches mm", SequenceType::recurring, date(2027, 2, 1)),
        debit("CENTRO-12-ADEUDO-503", 2999, "Lucía O'Brien", "DE89370400440532013000",
              "DEUTDEFF500", SequenceType::first, date(2027, 2, 1)),
        debit("CENTRO-12-ADEUDO-504", 103500, "Club Atlético", "ES9121000418450200051332", "",
              SequenceType::recurring, date(2027, 2, 2)),
    };
    // One amended mandate among three that are not, so both values of AmdmntInd are read back.
    input.debits[1].amended = true;
    return input;
}

// Everything the file must hold for its input: valid for the schema, and its sums, counts,
// check digits, identifiers and texts right when read back.
void expectFileOf(const RemittanceInput& input, const std::string& xml) {
    // ASSERT leaves this function but not the test that called it, so the caller's own checks
    // still run after a failure here.
    ASSERT_EQ(schema().problems(xml), "");
    const ReadBack file(xml);
    ASSERT_TRUE(file.parsed());
    const std::string root = "/p:Document/p:CstmrDrctDbtInitn";

    std::int64_t total = 0;
    // The pointers refer to elements of input.debits, which outlive the map and are not moved
    // meanwhile. Ids must be unique in the input, as a repeated one would replace the earlier
    // entry.
    std::map<std::string, const RemittanceDebit*> byEndToEnd;
    for (const RemittanceDebit& d : input.debits) {
        total += d.cents;
        byEndToEnd[d.endToEndId] = &d;
    }
    EXPECT_EQ(file.text(root + "/p:GrpHdr/p:MsgId"), input.messageId);
    EXPECT_EQ(file.text(root + "/p:GrpHdr/p:NbOfTxs"), std::to_string(input.debits.size()));
    // centsOf gives -1 for malformed text, which no sum of positive amounts equals, so this checks
    // the form with two decimals as well.
    EXPECT_EQ(centsOf(file.text(root + "/p:GrpHdr/p:CtrlSum")), total);
    EXPECT_EQ(file.count(root + "/p:PmtInf/p:DrctDbtTxInf"), input.debits.size());

    const std::size_t groups = file.count(root + "/p:PmtInf");
    std::set<std::string> paymentIds, groupKeys, endToEndIds;
    // XPath counts positions from 1, so the first group is PmtInf[1].
    for (std::size_t g = 1; g <= groups; ++g) {
        const std::string group = root + "/p:PmtInf[" + std::to_string(g) + "]";
        const std::string paymentId = file.text(group + "/p:PmtInfId");
        EXPECT_TRUE(sepa::isSepaIdentifier(paymentId)) << paymentId;
        EXPECT_TRUE(paymentIds.insert(paymentId).second) << paymentId;
        const std::string collection = file.text(group + "/p:ReqdColltnDt");
        const std::string sequence = file.text(group + "/p:PmtTpInf/p:SeqTp");
        // A group is identified by its date and sequence together, for example "2027-02-01FRST".
        // Meeting the same pair twice means that debits which belong together were split.
        EXPECT_TRUE(groupKeys.insert(collection + sequence).second) << collection << sequence;
        const std::vector<std::string> amounts = file.texts(group + "/p:DrctDbtTxInf/p:InstdAmt");
        std::int64_t groupTotal = 0;
        // A malformed amount would add -1 here; the comparison with given.cents below reports it
        // for its own debit.
        for (const std::string& amount : amounts) groupTotal += centsOf(amount);
        EXPECT_EQ(file.text(group + "/p:NbOfTxs"), std::to_string(amounts.size()));
        EXPECT_EQ(centsOf(file.text(group + "/p:CtrlSum")), groupTotal);

        for (const std::string& id : file.texts(group + "/p:DrctDbtTxInf/p:PmtId/p:EndToEndId")) {
            // The set spans all groups, so an id repeated in another group fails just as one
            // repeated within the same group does.
            EXPECT_TRUE(endToEndIds.insert(id).second) << id;
            // Must come before the lookup with [], which would insert a null pointer for an
            // unknown id.
            ASSERT_TRUE(byEndToEnd.count(id)) << id;
            const RemittanceDebit& given = *byEndToEnd[id];
            // Finds the transaction by its id and not by position, so these checks hold for any
            // order within the group.
            const std::string tx = group + "/p:DrctDbtTxInf[p:PmtId/p:EndToEndId=\"" + id + "\"]";
            EXPECT_EQ(collection, dateText(given.collectionDate)) << id;
            EXPECT_EQ(sequence, sequenceTypeCode(given.sequence)) << id;
            EXPECT_EQ(centsOf(file.text(tx + "/p:InstdAmt")), given.cents) << id;
            EXPECT_EQ(file.text(tx + "/p:InstdAmt/@Ccy"), "EUR");
            const std::string mandate = tx + "/p:DrctDbtTx/p:MndtRltdInf";
            EXPECT_EQ(file.text(mandate + "/p:MndtId"), given.mandateId);
            EXPECT_EQ(file.text(mandate + "/p:DtOfSgntr"), dateText(given.signatureDate));
            EXPECT_EQ(file.text(mandate + "/p:AmdmntInd"), given.amended ? "true" : "false");
            // The expected text goes through sepaText with the element's limit, 70 here and 140
            // for the remittance text, because the input may hold accents or be too long.
            EXPECT_EQ(file.text(tx + "/p:Dbtr/p:Nm"), sepa::sepaText(given.debtorName, 70));
            EXPECT_EQ(file.text(tx + "/p:DbtrAcct/p:Id/p:IBAN"),
                      sepa::normalizedIban(given.debtorIban));
            // normalizedIban serves for the BIC too: it drops spaces and raises letters, so
            // "bsches mm" becomes "BSCHESMM". When nothing is left, the file must hold NOTPROVIDED
            // under Othr in place of a BIC element.
            const std::string bic = sepa::normalizedIban(given.debtorBic);
            EXPECT_EQ(file.text(tx + "/p:DbtrAgt/p:FinInstnId/" +
                                (bic.empty() ? "p:Othr/p:Id" : "p:BIC")),
                      bic.empty() ? "NOTPROVIDED" : bic);
            const std::string text = sepa::sepaText(given.remittanceText, 140);
            // A text that is empty after conversion must have no Ustrd element at all, which an
            // empty list tells apart from one empty element.
            EXPECT_EQ(file.texts(tx + "/p:RmtInf/p:Ustrd"),
                      text.empty() ? std::vector<std::string>{} : std::vector<std::string>{text});
        }
    }
    // The ids read were all distinct and known to the input, so an equal count proves that no
    // debit is missing.
    EXPECT_EQ(endToEndIds.size(), input.debits.size());

    for (const std::string& id :
         file.texts("//p:MsgId | //p:PmtInfId | //p:EndToEndId | //p:MndtId")) {
        EXPECT_TRUE(sepa::isSepaIdentifier(id)) << id;
    }
    // The searches over the whole document also reach values that the loop above does not compare,
    // such as the creditor's IBAN.
    for (const std::string& iban : file.texts("//p:IBAN")) {
        EXPECT_TRUE(sepa::isValidIban(iban)) << iban;
    }
    for (const std::string& bic : file.texts("//p:BIC")) EXPECT_TRUE(sepa::isValidBic(bic)) << bic;
    // The identifier is looked for in two places, under the initiating party and under
    // CdtrSchmeId, where the inner // accepts any depth.
    for (const std::string& creditorId :
         file.texts("//p:InitgPty/p:Id/p:OrgId/p:Othr/p:Id | //p:CdtrSchmeId//p:Othr/p:Id")) {
        EXPECT_TRUE(sepa::isValidCreditorIdentifier(creditorId)) << creditorId;
    }
    for (const std::string& name : file.texts("//p:Nm")) {
        // Converting a name a second time must change nothing; if it does, the file still holds a
        // character or a length that sepaText would not leave.
        EXPECT_EQ(sepa::sepaText(name, 70), name);
        EXPECT_FALSE(name.empty());
    }
}

TEST(RemittanceFile, GroupsByDateAndSequenceAndAddsUp) {
    const RemittanceInput input = sample();
    const RemittanceFileResult result = writeRemittanceFile(input);
    // The message is evaluated just when the assertion fails, which is when there is a refusal to
    // read.
    ASSERT_TRUE(result.ok()) << result.refusal->message;
    expectFileOf(input, result.xml);

    const ReadBack file(result.xml);
    const std::string root = "/p:Document/p:CstmrDrctDbtInitn";
    // Earliest date first, FRST before RCUR; in each group the debits in the order given.
    EXPECT_EQ(file.texts(root + "/p:PmtInf/p:PmtInfId"),
              (std::vector<std::string>{"CENTRO-12-REM-7-FRST-1", "CENTRO-12-REM-7-RCUR-2",
                                        "CENTRO-12-REM-7-RCUR-3"}));
    EXPECT_EQ(file.texts(root + "/p:PmtInf[1]/p:DrctDbtTxInf/p:PmtId/p:EndToEndId"),
              (std::vector<std::string>{"CENTRO-12-ADEUDO-501", "CENTRO-12-ADEUDO-503"}));
    // Debits 501 and 503: 3000 + 2999 = 5999 cents.
    EXPECT_EQ(file.text(root + "/p:PmtInf[1]/p:CtrlSum"), "59.99");
    EXPECT_EQ(file.text(root + "/p:PmtInf[3]/p:ReqdColltnDt"), "2027-02-02");
    // All four debits: 3000 + 4550 + 2999 + 103500 = 114049 cents.
    EXPECT_EQ(file.text(root + "/p:GrpHdr/p:CtrlSum"), "1140.49");
    EXPECT_EQ(file.text(root + "/p:GrpHdr/p:CreDtTm"), "2027-01-25T10:30:00");
    EXPECT_EQ(file.text(root + "/p:GrpHdr/p:InitgPty/p:Nm"), "Centro Deportivo Sur SL");
    EXPECT_EQ(file.text(root + "/p:PmtInf[1]/p:CdtrAgt/p:FinInstnId/p:Othr/p:Id"), "NOTPROVIDED");
    // Accented letters lose their accents, and the ampersand with the spaces around it shrinks to
    // a single space.
    EXPECT_EQ(file.count("//p:DrctDbtTxInf/p:Dbtr/p:Nm[.=\"Nunez Celik Muller Hijos\"]"), 1u);
    EXPECT_EQ(file.count("//p:DbtrAgt/p:FinInstnId/p:BIC[.=\"BSCHESMM\"]"), 1u);
}

// The two inputs are built separately, so a file that took anything from the clock, a random
// source or a memory address would differ.
TEST(RemittanceFile, TheSameInputGivesTheSameBytes) {
    const RemittanceFileResult first = writeRemittanceFile(sample());
    const RemittanceFileResult second = writeRemittanceFile(sample());
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first.xml, second.xml);
    // Searching backwards from position 0 can match just at the start, so this is a test of the
    // prefix.
    EXPECT_EQ(first.xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u);
}

TEST(RemittanceFile, LongTextsAreCutToTheSchemasLimits) {
    RemittanceInput input = sample();
    std::string longName;
    while (longName.size() < 200) longName += "Fernández-Peñalver Núñez ";
    input.creditor.name = longName;
    input.debits[0].debtorName = longName;
    input.debits[0].remittanceText = longName + longName;
    input.debits[1].remittanceText = "";  // left out
    const RemittanceFileResult result = writeRemittanceFile(input);
    ASSERT_TRUE(result.ok()) << result.refusal->message;
    expectFileOf(input, result.xml);
    const ReadBack file(result.xml);
    // size() counts bytes, so an accent left in UTF-8 would count twice against the limit.
    for (const std::string& name : file.texts("//p:Nm")) EXPECT_LE(name.size(), 70u) << name;
    // Debit 501 comes first in the first group, so its text is the first found. It is far longer
    // than 140 characters and has to fill the limit exactly.
    EXPECT_EQ(file.texts("//p:Ustrd")[0].size(), 140u);
    EXPECT_EQ(file.count("//p:Ustrd"), input.debits.size() - 1);
}

// Many debits over several dates, both sequences, any amount the scheme takes.
TEST(RemittanceFile, EveryFileOfManyDebitsValidates) {
    // The fixed seed makes a failure repeatable with the same build.
    std::mt19937_64 random(2027);
    const char* names[] = {"Ana Pérez García", "Ñúñez Çelik Müller & Hijos", "José Ángel Ruiz",
                           "Zoë 日本 Smith", "Mª Ángeles Íñiguez"};
    const char* ibans[] = {"ES9121000418450200051332", "ES7921000813610123456789",
                           "ES6000491500051234567892", "FR1420041010050500013M02606"};
    const char* bics[] = {"", "CAIXESBBXXX", "BSCHESMM"};
    // Business days on both sides of Easter 2027: 25 March is the day before Good Friday and 30
    // March the day after Easter Monday. They are not in ascending order, so the writer has to
    // sort them, and with two sequences they give up to six groups.
    const year_month_day dates[] = {date(2027, 2, 1), date(2027, 3, 30), date(2027, 3, 25)};
    for (int round = 0; round < 5; ++round) {
        RemittanceInput input = sample();
        input.creditor.bic = round % 2 ? "CAIXESBBXXX" : "";
        input.debits.clear();
        // From 1 to 400 debits; zero is left out because an input without debits is refused.
        const int count = 1 + static_cast<int>(random() % 400);
        for (int i = 0; i < count; ++i) {
            // About one debit in ten takes the largest amount accepted, 999999999.99; the others
            // range from 0.01 to 5000.00.
            const std::int64_t cents = random() % 10 == 0
                                           ? 99'999'999'999
                                           : 1 + static_cast<std::int64_t>(random() % 500000);
            // The index in the id keeps ids distinct within a file, as in "R0-D12"; a repeated one
            // would be refused.
            input.debits.push_back(debit(
                "R" + std::to_string(round) + "-D" + std::to_string(i), cents, names[random() % 5],
                ibans[random() % 4], bics[random() % 3],
                random() % 2 ? SequenceType::first : SequenceType::recurring, dates[random() % 3]));
            input.debits.back().amended = random() % 7 == 0;
        }
        const RemittanceFileResult result = writeRemittanceFile(input);
        ASSERT_TRUE(result.ok()) << result.refusal->message;
        expectFileOf(input, result.xml);
    }
}

// Input the file cannot carry as it is: refused, naming the field, nothing written.
TEST(RemittanceFile, RefusesWhatTheFileCannotCarry) {
    // A case spoils one thing in a valid input. `field` must be both the refusal's field and part
    // of its message; `debit` is the index, counted from 0, of the debit at fault, and is empty
    // when the refusal concerns the file as a whole.
    struct Case {
        const char* what;
        std::function<void(RemittanceInput&)> change;
        const char* field;
        std::optional<std::size_t> debit;
    };
    // Some limits follow from sums: a message id of 30 characters fits by itself, but a suffix
    // such as "-FRST-1" makes 37 of it, over the 35 allowed. A repeated end-to-end id is reported
    // at the later debit, so index 2 and not 0. The signature of 2 February is one day after that
    // debit's collection.
    const Case cases[] = {
        {"an amount over 999999999.99", [](auto& in) { in.debits[1].cents = 100'000'000'000; },
         "InstdAmt", 1},
        {"no amount", [](auto& in) { in.debits[1].cents = 0; }, "InstdAmt", 1},
        {"a negative amount", [](auto& in) { in.debits[1].cents = -5; }, "InstdAmt", 1},
        {"a 36-character mandate reference",
         [](auto& in) { in.debits[1].mandateId = std::string(36, 'M'); }, "MndtId", 1},
        {"a 36-character end-to-end id",
         [](auto& in) { in.debits[1].endToEndId = std::string(36, 'E'); }, "EndToEndId", 1},
        {"an end-to-end id with a space", [](auto& in) { in.debits[1].endToEndId = "A B"; },
         "EndToEndId", 1},
        {"an end-to-end id starting with /", [](auto& in) { in.debits[1].endToEndId = "/AB"; },
         "EndToEndId", 1},
        {"an end-to-end id with //", [](auto& in) { in.debits[1].endToEndId = "A//B"; },
         "EndToEndId", 1},
        {"an end-to-end id twice",
         [](auto& in) { in.debits[2].endToEndId = in.debits[0].endToEndId; }, "EndToEndId", 2},
        {"an empty mandate reference", [](auto& in) { in.debits[1].mandateId = ""; }, "MndtId", 1},
        {"an empty debtor name", [](auto& in) { in.debits[1].debtorName = ""; }, "Dbtr/Nm", 1},
        {"a debtor name of no SEPA character",
         [](auto& in) { in.debits[1].debtorName = "日本 & ☃"; }, "Dbtr/Nm", 1},
        {"an empty creditor name", [](auto& in) { in.creditor.name = " "; }, "Cdtr/Nm",
         std::nullopt},
        {"a wrong debtor IBAN check digit",
         [](auto& in) { in.debits[1].debtorIban = "ES9121000418450200051333"; }, "DbtrAcct/IBAN",
         1},
        {"an empty debtor IBAN", [](auto& in) { in.debits[1].debtorIban = ""; }, "DbtrAcct/IBAN",
         1},
        {"a wrong creditor IBAN check digit",
         [](auto& in) { in.creditor.iban = "ES9121000418450200051333"; }, "CdtrAcct/IBAN",
         std::nullopt},
        {"a wrong creditor identifier check digit",
         [](auto& in) { in.creditor.creditorId = "ES78000B85626240"; }, "CdtrSchmeId",
         std::nullopt},
        {"a debtor BIC of the wrong shape", [](auto& in) { in.debits[1].debtorBic = "BSCHES"; },
         "DbtrAgt/BIC", 1},
        {"a creditor BIC of the wrong shape", [](auto& in) { in.creditor.bic = "CAIXES0BXXX"; },
         "CdtrAgt/BIC", std::nullopt},
        {"a message id with a space", [](auto& in) { in.messageId = "REM 7"; }, "MsgId",
         std::nullopt},
        {"an empty message id", [](auto& in) { in.messageId = ""; }, "MsgId", std::nullopt},
        {"a message id leaving no room for PmtInfId",
         [](auto& in) { in.messageId = std::string(30, 'M'); }, "MsgId", std::nullopt},
        {"a Saturday collection", [](auto& in) { in.debits[1].collectionDate = date(2027, 1, 30); },
         "ReqdColltnDt", 1},
        {"a Good Friday collection",
         [](auto& in) { in.debits[1].collectionDate = date(2027, 3, 26); }, "ReqdColltnDt", 1},
        {"a collection on 30 February",
         [](auto& in) { in.debits[1].collectionDate = date(2027, 2, 30); }, "ReqdColltnDt", 1},
        {"a mandate signed after the collection",
         [](auto& in) { in.debits[1].signatureDate = date(2027, 2, 2); }, "DtOfSgntr", 1},
        {"a signature on 31 April",
         [](auto& in) { in.debits[1].signatureDate = date(2026, 4, 31); }, "DtOfSgntr", 1},
        {"a creation in the year 10000",
         [](auto& in) { in.createdAt = local_days(date(10000, 1, 1)); }, "CreDtTm", std::nullopt},
        {"no debits", [](auto& in) { in.debits.clear(); }, "DrctDbtTxInf", std::nullopt},
    };
    // The unchanged sample has to be accepted first, or the refusals below could have another
    // cause than the change.
    ASSERT_TRUE(writeRemittanceFile(sample()).ok());
    for (const Case& c : cases) {
        // A fresh sample for each case, so that changes do not pile up and hide one another.
        RemittanceInput input = sample();
        c.change(input);
        const RemittanceFileResult result = writeRemittanceFile(input);
        // Ends the test on an accepted input, because refusal would then hold nothing for the
        // lines below to read.
        ASSERT_FALSE(result.ok()) << c.what;
        EXPECT_EQ(result.xml, "") << c.what;
        EXPECT_EQ(result.refusal->field, c.field) << c.what;
        EXPECT_EQ(result.refusal->debit, c.debit) << c.what;
        EXPECT_NE(result.refusal->message.find(c.field), std::string::npos) << c.what;
    }
}

// The largest amounts the scheme takes add up exactly.
TEST(RemittanceFile, TheLargestAmountsAddUpExactly) {
    // The limit applies to a single debit and not to the sum: 3 x 99999999999 = 299999999997
    // cents, which is also beyond a 32-bit integer.
    RemittanceInput input = sample();
    RemittanceDebit largest = input.debits[0];
    largest.cents = 99'999'999'999;
    input.debits.clear();
    for (int i = 0; i < 3; ++i) {
        // Just the end-to-end id has to differ; the three copies share one mandate reference,
        // which the writer accepts.
        largest.endToEndId = "MAX-" + std::to_string(i);
        input.debits.push_back(largest);
    }
    const RemittanceFileResult result = writeRemittanceFile(input);
    ASSERT_TRUE(result.ok()) << result.refusal->message;
    expectFileOf(input, result.xml);
    EXPECT_EQ(ReadBack(result.xml).text("//p:GrpHdr/p:CtrlSum"), "2999999999.97");
}

}  // namespace
