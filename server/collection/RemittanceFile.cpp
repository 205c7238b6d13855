// SPDX-License-Identifier: Apache-2.0
#include "server/collection/RemittanceFile.h"

#include <libxml/xmlwriter.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <set>
#include <string_view>
#include <utility>

#include "model/sepa/Bic.h"
#include "model/sepa/CentsText.h"
#include "model/sepa/CreditorIdentifier.h"
#include "model/sepa/Iban.h"
#include "model/sepa/SepaText.h"
#include "model/sepa/TargetCalendar.h"

namespace {

using namespace std::chrono;

constexpr std::size_t kNameMaxLength = 70;
constexpr std::size_t kRemittanceTextMaxLength = 140;
constexpr std::int64_t kMaxCents = 99'999'999'999;  // 999999999.99
// CtrlSum is a decimal of at most 18 digits, two of them after the point.
constexpr std::int64_t kMaxControlSumCents = 999'999'999'999'999'999;

// A debit as it goes into the file: its texts in the SEPA set, its codes normalised.
struct FileDebit {
    // Points into the RemittanceInput given to writeRemittanceFile, which stays alive until the
    // document is made; amounts, dates and identifiers are read through it, unconverted.
    const RemittanceDebit* given = nullptr;
    std::string debtorName;
    std::string debtorIban;
    std::string debtorBic;
    std::string remittanceText;
};

struct FileInput {
    std::string creditorName;
    std::string creditorId;
    std::string creditorIban;
    std::string creditorBic;
    std::vector<FileDebit> debits;
    std::int64_t controlSumCents = 0;
};

// The debits of one PmtInf, in the order given.
struct Group {
    year_month_day collectionDate;
    SequenceType sequence;
    // Pointers into FileInput::debits: that vector must not grow or be destroyed while the groups
    // are in use.
    std::vector<const FileDebit*> debits;
    std::int64_t controlSumCents = 0;
};

// Builds the message from the field, the debit's place and the reason. The index counts from 0 and
// the message from 1: field "InstdAmt" at index 2 gives "InstdAmt of debit 3 must be from 0.01 to
// 999999999.99". Without an index the message names no debit.
RemittanceRefusal refusal(std::string field, std::optional<std::size_t> debit,
                          std::string_view why) {
    std::string message = field + " ";
    if (debit) message += "of debit " + std::to_string(*debit + 1) + " ";
    message.append(why);
    return {std::move(field), debit, std::move(message)};
}

// dateText pads the year to four digits, so years outside 1 to 9999 would not give the yyyy-mm-dd
// form.
bool writableDate(year_month_day date) {
    return date.ok() && date.year() >= year(1) && date.year() <= year(9999);
}

std::string dateText(year_month_day date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

std::string dateTimeText(local_seconds time) {
    // Splits the local time into its day and the time since midnight; no zone offset is written.
    // Five past nine on 5 January 2027 gives "2027-01-05T09:05:00".
    const local_days day = floor<days>(time);
    const hh_mm_ss<seconds> clock(time - day);
    char text[16];
    std::snprintf(text, sizeof text, "T%02d:%02d:%02d", static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return dateText(year_month_day(day)) + text;
}

// Serves creditor and debtors alike, the caller giving the element names for the refusal. Both
// codes must come normalised; an empty BIC passes, and writeAgent then writes a placeholder.
std::optional<RemittanceRefusal> checkAccount(const std::string& iban, const std::string& bic,
                                              const char* ibanField, const char* bicField,
                                              std::optional<std::size_t> debit) {
    if (!sepa::isValidIban(iban)) {
        return refusal(ibanField, debit, "is not a valid IBAN (shape, length or check digits)");
    }
    if (!bic.empty() && !sepa::isValidBic(bic)) {
        return refusal(bicField, debit, "is not a BIC of 8 or 11 characters");
    }
    return std::nullopt;
}

// Checks one debit and fills `out` as it goes, stopping at the first wrong member. Identifiers are
// written as given, so they must already be in the SEPA set, while the name and the remittance
// text are converted to it.
std::optional<RemittanceRefusal> checkDebit(const RemittanceDebit& debit, std::size_t index,
                                            FileDebit& out) {
    if (!sepa::isSepaIdentifier(debit.endToEndId)) {
        return refusal("EndToEndId", index,
                       "must be 1 to 35 characters of the SEPA set without spaces, '//' or a '/' "
                       "at either end");
    }
    if (debit.cents < 1 || debit.cents > kMaxCents) {
        return refusal("InstdAmt", index, "must be from 0.01 to 999999999.99");
    }
    if (!sepa::isSepaIdentifier(debit.mandateId)) {
        return refusal("MndtId", index,
                       "must be 1 to 35 characters of the SEPA set without spaces, '//' or a '/' "
                       "at either end");
    }
    if (!writableDate(debit.collectionDate) || !sepa::isTargetBusinessDay(debit.collectionDate)) {
        return refusal("ReqdColltnDt", index, "is not a TARGET business day");
    }
    // writableDate comes first because the comparison through sys_days means nothing for a date
    // with, say, month 0. Signing on the collection date itself is accepted.
    if (!writableDate(debit.signatureDate) ||
        sys_days(debit.signatureDate) > sys_days(debit.collectionDate)) {
        return refusal("DtOfSgntr", index, "must be a date not after the collection date");
    }
    out.given = &debit;
    out.debtorName = sepa::sepaText(debit.debtorName, kNameMaxLength);
    if (out.debtorName.empty()) {
        return refusal("Dbtr/Nm", index, "has no character of the SEPA set");
    }
    out.debtorIban = sepa::normalizedIban(debit.debtorIban);
    out.debtorBic = sepa::normalizedIban(debit.debtorBic);
    if (auto wrong =
            checkAccount(out.debtorIban, out.debtorBic, "DbtrAcct/IBAN", "DbtrAgt/BIC", index)) {
        return wrong;
    }
    // May become empty without a refusal: writeDebit then leaves RmtInf out.
    out.remittanceText = sepa::sepaText(debit.remittanceText, kRemittanceTextMaxLength);
    return std::nullopt;
}

// Goes from the message to the creditor and then through the debits in order; the first fault
// found is the one reported and later ones stay unmentioned.
std::optional<RemittanceRefusal> check(const RemittanceInput& input, FileInput& out) {
    if (!sepa::isSepaIdentifier(input.messageId)) {
        return refusal("MsgId", std::nullopt,
                       "must be 1 to 35 characters of the SEPA set without spaces, '//' or a '/' "
                       "at either end");
    }
    if (!writableDate(year_month_day(floor<days>(input.createdAt)))) {
        return refusal("CreDtTm", std::nullopt, "is not a date of the years 1 to 9999");
    }
    const RemittanceCreditor& creditor = input.creditor;
    out.creditorName = sepa::sepaText(creditor.name, kNameMaxLength);
    if (out.creditorName.empty()) {
        return refusal("Cdtr/Nm", std::nullopt, "has no character of the SEPA set");
    }
    out.creditorId = sepa::normalizedIban(creditor.creditorId);
    if (!sepa::isValidCreditorIdentifier(out.creditorId)) {
        return refusal("CdtrSchmeId", std::nullopt,
                       "is not a valid creditor identifier (shape or check digits)");
    }
    out.creditorIban = sepa::normalizedIban(creditor.iban);
    out.creditorBic = sepa::normalizedIban(creditor.bic);
    if (auto wrong = checkAccount(out.creditorIban, out.creditorBic, "CdtrAcct/IBAN", "CdtrAgt/BIC",
                                  std::nullopt)) {
        return wrong;
    }
    if (input.debits.empty()) {
        return refusal("DrctDbtTxInf", std::nullopt, "is missing: a file needs a debit");
    }
    out.debits.resize(input.debits.size());
    // Holds views of the input's own strings, which outlive it. A repeated identifier would leave
    // a bank's return pointing at two debits.
    std::set<std::string_view> endToEndIds;
    for (std::size_t i = 0; i < input.debits.size(); ++i) {
        if (auto wrong = checkDebit(input.debits[i], i, out.debits[i])) return wrong;
        if (!endToEndIds.insert(input.debits[i].endToEndId).second) {
            return refusal("EndToEndId", i, "is the same as an earlier debit's");
        }
        // Compared before adding, so the sum stays within 18 digits. Ten million debits of the
        // largest amount make 999999999990000000 cents and still fit; one more of them is refused.
        if (out.controlSumCents > kMaxControlSumCents - input.debits[i].cents) {
            return refusal("CtrlSum", std::nullopt, "would have more than 18 digits");
        }
        out.controlSumCents += input.debits[i].cents;
    }
    return std::nullopt;
}

// Sorts pointers to the debits by collection date and sequence, then starts a group wherever that
// pair changes. Debits A of 5 May, B of 3 May and C of 5 May, all of one sequence, give the groups
// B and then A, C.
std::vector<Group> groups(const FileInput& input) {
    std::vector<const FileDebit*> order;
    order.reserve(input.debits.size());
    for (const FileDebit& debit : input.debits) order.push_back(&debit);
    const auto key = [](const FileDebit* debit) {
        return std::pair(sys_days(debit->given->collectionDate), debit->given->sequence);
    };
    // A stable sort, so debits with the same date and sequence keep the order given.
    std::stable_sort(order.begin(), order.end(),
                     [&](const FileDebit* a, const FileDebit* b) { return key(a) < key(b); });
    std::vector<Group> result;
    for (const FileDebit* debit : order) {
        if (result.empty() || key(result.back().debits.front()) != key(debit)) {
            result.push_back({debit->given->collectionDate, debit->given->sequence, {}, 0});
        }
        result.back().debits.push_back(debit);
        result.back().controlSumCents += debit->given->cents;
    }
    return result;
}

// libxml2's text writer into memory, remembering whether any call failed.
class XmlOut {
public:
    // Each step depends on the one before, so a failed allocation or call leaves good_ false; the
    // other methods then write nothing and finish() returns none.
    XmlOut() : buffer_(xmlBufferCreate()) {
        if (buffer_) writer_ = xmlNewTextWriterMemory(buffer_, 0);
        good_ = writer_ && xmlTextWriterSetIndent(writer_, 1) >= 0 &&
                xmlTextWriterSetIndentString(writer_, BAD_CAST "  ") >= 0 &&
                xmlTextWriterStartDocument(writer_, nullptr, "UTF-8", nullptr) >= 0;
    }
    ~XmlOut() {
        // The writer goes first: freeing it can still flush output into the buffer.
        if (writer_) xmlFreeTextWriter(writer_);
        if (buffer_) xmlBufferFree(buffer_);
    }
    XmlOut(const XmlOut&) = delete;
    XmlOut& operator=(const XmlOut&) = delete;

    // Pairs with a later close(). Once a call has failed, good_ stays false and later calls are
    // skipped, so callers need not test each one.
    void open(const char* name) {
        if (good_) good_ = xmlTextWriterStartElement(writer_, BAD_CAST name) >= 0;
    }
    void close() {
        if (good_) good_ = xmlTextWriterEndElement(writer_) >= 0;
    }
    // libxml2 takes an attribute only while the start tag is open, so it must directly follow
    // open() or another attribute.
    void attribute(const char* name, const char* value) {
        if (good_) {
            good_ = xmlTextWriterWriteAttribute(writer_, BAD_CAST name, BAD_CAST value) >= 0;
        }
    }
    void text(const std::string& text) {
        if (good_) good_ = xmlTextWriterWriteString(writer_, BAD_CAST text.c_str()) >= 0;
    }
    void element(const char* name, const std::string& text) {
        if (good_) {
            good_ = xmlTextWriterWriteElement(writer_, BAD_CAST name, BAD_CAST text.c_str()) >= 0;
        }
    }
    // Opens each of the names in turn, writes the text into the last and closes them all.
    void path(std::initializer_list<const char*> names, const std::string& text) {
        // The last name goes to element(), which closes what it opens, so one close() fewer than
        // names is needed: DbtrAcct, Id, IBAN opens two, writes IBAN and closes two. The list must
        // not be empty.
        const char* const* last = names.end() - 1;
        for (const char* const* name = names.begin(); name != last; ++name) open(*name);
        element(*last, text);
        for (std::size_t i = 1; i < names.size(); ++i) close();
    }

    // The document, or none when a call failed.
    std::optional<std::string> finish() {
        // Ending the document closes elements still open, and the flush moves pending output into
        // the buffer, so both come before it is read.
        if (good_) good_ = xmlTextWriterEndDocument(writer_) >= 0;
        if (good_) good_ = xmlTextWriterFlush(writer_) >= 0;
        if (!good_) return std::nullopt;
        return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer_)),
                           static_cast<std::size_t>(xmlBufferLength(buffer_)));
    }

private:
    xmlBufferPtr buffer_ = nullptr;
    xmlTextWriterPtr writer_ = nullptr;
    bool good_ = false;
};

// An unknown BIC does not drop the agent: FinInstnId then holds Othr/Id with NOTPROVIDED in place
// of the BIC element.
void writeAgent(XmlOut& xml, const char* agent, const std::string& bic) {
    xml.open(agent);
    xml.open("FinInstnId");
    if (bic.empty()) {
        xml.path({"Othr", "Id"}, "NOTPROVIDED");
    } else {
        xml.element("BIC", bic);
    }
    xml.close();
    xml.close();
}

// The pain.008 schema fixes the order of the elements, so a new one has to go in at its place in
// the sequence, here as in writeGroup.
void writeDebit(XmlOut& xml, const FileDebit& debit) {
    const RemittanceDebit& given = *debit.given;
    xml.open("DrctDbtTxInf");
    xml.path({"PmtId", "EndToEndId"}, given.endToEndId);
    xml.open("InstdAmt");
    xml.attribute("Ccy", "EUR");
    xml.text(sepa::centsText(given.cents));
    xml.close();
    xml.open("DrctDbtTx");
    xml.open("MndtRltdInf");
    xml.element("MndtId", given.mandateId);
    xml.element("DtOfSgntr", dateText(given.signatureDate));
    xml.element("AmdmntInd", given.amended ? "true" : "false");
    xml.close();
    xml.close();
    writeAgent(xml, "DbtrAgt", debit.debtorBic);
    xml.path({"Dbtr", "Nm"}, debit.debtorName);
    xml.path({"DbtrAcct", "Id", "IBAN"}, debit.debtorIban);
    if (!debit.remittanceText.empty()) xml.path({"RmtInf", "Ustrd"}, debit.remittanceText);
    xml.close();
}

// Writes one PmtInf: what its debits share goes first, then each debit. The count and sum are this
// group's own, while GrpHdr carries those of the whole file.
void writeGroup(XmlOut& xml, const FileInput& input, const Group& group,
                const std::string& paymentId) {
    xml.open("PmtInf");
    xml.element("PmtInfId", paymentId);
    xml.element("PmtMtd", "DD");
    xml.element("BtchBookg", "true");
    xml.element("NbOfTxs", std::to_string(group.debits.size()));
    xml.element("CtrlSum", sepa::centsText(group.controlSumCents));
    xml.open("PmtTpInf");
    xml.path({"SvcLvl", "Cd"}, "SEPA");
    xml.path({"LclInstrm", "Cd"}, "CORE");
    xml.element("SeqTp", sequenceTypeCode(group.sequence));
    xml.close();
    xml.element("ReqdColltnDt", dateText(group.collectionDate));
    xml.path({"Cdtr", "Nm"}, input.creditorName);
    xml.path({"CdtrAcct", "Id", "IBAN"}, input.creditorIban);
    writeAgent(xml, "CdtrAgt", input.creditorBic);
    xml.element("ChrgBr", "SLEV");
    xml.open("CdtrSchmeId");
    xml.open("Id");
    xml.open("PrvtId");
    xml.open("Othr");
    xml.element("Id", input.creditorId);
    xml.path({"SchmeNm", "Prtry"}, "SEPA");
    xml.close();
    xml.close();
    xml.close();
    xml.close();
    for (const FileDebit* debit : group.debits) writeDebit(xml, *debit);
    xml.close();
}

}  // namespace

const char* sequenceTypeCode(SequenceType sequence) {
    return sequence == SequenceType::first ? "FRST" : "RCUR";
}

// Checks the input, groups the debits and names the groups before the first element is written, so
// a refused input costs no XML. The result holds either the document or a refusal.
RemittanceFileResult writeRemittanceFile(const RemittanceInput& input) {
    FileInput file;
    if (auto wrong = check(input, file)) return {{}, std::move(wrong)};
    const std::vector<Group> paymentGroups = groups(file);
    std::vector<std::string> paymentIds;
    for (std::size_t i = 0; i < paymentGroups.size(); ++i) {
        // The group's number keeps the identifiers apart: message REMESA-12 whose first group is
        // FRST gives REMESA-12-FRST-1.
        paymentIds.push_back(input.messageId + "-" + sequenceTypeCode(paymentGroups[i].sequence) +
                             "-" + std::to_string(i + 1));
        // The message's own check does not cover this: "-FRST-1" adds 7 characters, so with the
        // limit of 35 a message identifier of 28 fits and one of 29 is refused.
        if (paymentIds.back().size() > sepa::kIdentifierMaxLength) {
            return {{},
                    refusal("MsgId", std::nullopt,
                            "leaves no room for the PmtInfId made from it (" +
                                std::to_string(sepa::kIdentifierMaxLength) + " characters)")};
        }
    }

    XmlOut xml;
    xml.open("Document");
    xml.attribute("xmlns", "urn:iso:std:iso:20022:tech:xsd:pain.008.001.02");
    xml.open("CstmrDrctDbtInitn");
    xml.open("GrpHdr");
    xml.element("MsgId", input.messageId);
    xml.element("CreDtTm", dateTimeText(input.createdAt));
    xml.element("NbOfTxs", std::to_string(file.debits.size()));
    xml.element("CtrlSum", sepa::centsText(file.controlSumCents));
    xml.open("InitgPty");
    xml.element("Nm", file.creditorName);
    xml.path({"Id", "OrgId", "Othr", "Id"}, file.creditorId);
    xml.close();
    xml.close();
    for (std::size_t i = 0; i < paymentGroups.size(); ++i) {
        writeGroup(xml, file, paymentGroups[i], paymentIds[i]);
    }
    xml.close();
    xml.close();
    // Failed writes show up here, as none of the calls above reports its own.
    std::optional<std::string> document = xml.finish();
    if (!document) {
        return {{}, refusal("Document", std::nullopt, "could not be written (out of memory)")};
    }
    return {std::move(*document), std::nullopt};
}
