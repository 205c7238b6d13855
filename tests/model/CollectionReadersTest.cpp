// SPDX-License-Identifier: Apache-2.0
// The readers of the direct-debit answers: every member required, the reasons and the day of the
// last debit null or a text, amounts read into exact cents, and the bodies the application
// sends.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/CreditorData.h"
#include "model/Mandate.h"
#include "model/Remittance.h"
#include "tests/model/ReaderCases.h"

namespace {

using namespace std::chrono;

// memberCases, with these members readable as null too.
std::vector<ReaderCase> casesWithNullable(const Json& valid, const std::set<std::string>& nullable,
                                          const Wrap& wrap = asIs) {
    // Which null cases turn readable is decided by the case's name: for the key "motivo" the loop
    // looks for "motivo null". The names must go on having this form, or the null cases keep the
    // expectation that memberCases gave them.
    std::vector<ReaderCase> cases = memberCases(valid, wrap);
    for (ReaderCase& c : cases) {
        for (const std::string& key : nullable) {
            if (c.name == key + " null") c.readable = true;
        }
    }
    // Added after the loop, so the nullable keys can't change what these cases expect. They get
    // the same wrap as the member cases, which puts the value that is no object in the same place
    // of the body.
    const auto notObjects = notObjectCases(wrap);
    cases.insert(cases.end(), notObjects.begin(), notObjects.end());
    return cases;
}

// The valid body that the creditor cases start from. Its empty bic is a text and so counts as
// present: the body is read with it and written back with it.
const Json creditor = {{"idCentro", 12},
                       {"titular", "Centro Deportivo Sur SL"},
                       {"identificadorAcreedor", "ES77000B85626240"},
                       {"iban", "ES9121000418450200051332"},
                       {"bic", ""}};

// Both nullable members hold a text here, so this body covers the text form and the test nulls
// them in a copy.
const Json mandate = {{"idAbonado", 41},
                      {"titular", "Ana Pérez García"},
                      {"iban", "ES9121000418450200051332"},
                      {"referencia", "CDS-41-1"},
                      {"fechaFirma", "2027-01-03"},
                      {"estado", "activo"},
                      {"motivo", "AC04"},
                      {"ultimoAdeudo", "2027-02-01"}};

// A returned debit with its reason. The amount 45.5 is what the remittance test expects as 4550
// cents.
const Json debit = {{"idAdeudo", 70},         {"idAbonado", 41},          {"titular", "Ana Pérez"},
                    {"importe", 45.5},        {"referencia", "CDS-41-1"}, {"secuencia", "FRST"},
                    {"endToEndId", "R7-A70"}, {"estado", "devuelto"},     {"motivo", "AM04"}};

// The members of a remittance as they stand in a list. Each call builds a new object, so a test
// can add "adeudos" to its own one and get the form that readRemittance takes, with the others
// left as they were. The total has to be written as 1035.0, since the amounts test searches for
// that text.
Json listed() {
    return {{"idRemesa", 7},       {"mes", 1},
            {"anio", 2027},        {"fechaCobro", "2027-02-01"},
            {"numeroAdeudos", 23}, {"total", 1035.0},
            {"estado", "enviada"}, {"devueltos", 0}};
}

// No member may be null, so the set of nullable keys is empty. The id is read from a number, 12,
// and sent back as the text "12".
TEST(CollectionReaders, CreditorDataNeedsEveryMember) {
    expectCases(casesWithNullable(creditor, {}), readCreditorData);
    const auto data = readJson(creditor.dump(), readCreditorData);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->idCentro, 12);
    EXPECT_EQ(data->identificadorAcreedor, "ES77000B85626240");
    // Both sides are compared as parsed JSON, so the order of members and the white space don't
    // count, but a member too many or too few fails.
    EXPECT_EQ(Json::parse(data->jsonRepresentation()),
              Json({{"idCentro", "12"},
                    {"titular", "Centro Deportivo Sur SL"},
                    {"identificadorAcreedor", "ES77000B85626240"},
                    {"iban", "ES9121000418450200051332"},
                    {"bic", ""}}));
}

TEST(CollectionReaders, MandateTakesNullReasonAndLastDebit) {
    expectCases(casesWithNullable(mandate, {"motivo", "ultimoAdeudo"}), readMandate);
    // Both members are nulled at once, while the generated cases change them one by one. The
    // fields then have to be empty optionals and not empty texts.
    Json nulls = mandate;
    nulls["motivo"] = nullptr;
    nulls["ultimoAdeudo"] = nullptr;
    const auto read = readJson(nulls.dump(), readMandate);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->motivo);
    EXPECT_FALSE(read->ultimoAdeudo);
    EXPECT_EQ(read->fechaFirma, year_month_day(year(2027), January, day(3)));
    // Each text breaks the date in its own way: a day that February lacks, the order
    // day/month/year with slashes, a month without its leading zero, and no text at all. The last
    // shows that an empty date isn't taken as a missing one.
    for (const char* day : {"2027-02-30", "3/1/2027", "2027-1-03", ""}) {
        Json wrong = mandate;
        wrong["fechaFirma"] = day;
        EXPECT_FALSE(readJson(wrong.dump(), readMandate)) << day;
    }
    Mandate sent = *read;
    // An empty reference is still sent as a member holding "", not left out. The exact comparison
    // also shows that the state, the reason and the last debit, which were read, stay out of the
    // body.
    sent.referencia.clear();
    EXPECT_EQ(Json::parse(sent.jsonRepresentation()), Json({{"idAbonado", "41"},
                                                            {"titular", "Ana Pérez García"},
                                                            {"iban", "ES9121000418450200051332"},
                                                            {"referencia", ""},
                                                            {"fechaFirma", "2027-01-03"}}));
}

TEST(CollectionReaders, RemittanceFormsAndTheirLists) {
    // The answer to a creation carries "excluidos" where the listed form has "estado" and
    // "devueltos", so it is written out here and not built from listed().
    Json created = {{"idRemesa", 7},
                    {"mes", 1},
                    {"anio", 2027},
                    {"fechaCobro", "2027-02-01"},
                    {"numeroAdeudos", 23},
                    {"total", 1035.0},
                    {"excluidos", Json::array({{{"idAbonado", 5}, {"motivo", "sin mandato"}}})}};
    expectCases(casesWithNullable(created, {}), readCreatedRemittance);
    const auto made = readJson(created.dump(), readCreatedRemittance);
    ASSERT_TRUE(made);
    // Cents as an integer: 1035.0 times 100.
    EXPECT_EQ(made->total, 103500);
    ASSERT_EQ(made->excluidos.size(), 1u);
    EXPECT_EQ(made->excluidos[0].motivo, "sin mandato");
    // An exclusion without its reason makes the whole answer unreadable; it isn't dropped from the
    // list with the rest kept.
    Json badExclusion = created;
    badExclusion["excluidos"] = Json::array({{{"idAbonado", 5}}});
    EXPECT_FALSE(readJson(badExclusion.dump(), readCreatedRemittance));

    // The element under test goes in beside a valid remittance, so these cases fail if the reader
    // settles for one good element and passes over a bad one.
    expectCases(
        casesWithNullable(listed(), {},
                          [](const Json& element) { return afterValid(listed(), element); }),
        readRemittances);

    // The single form is the listed one plus its debits, and "adeudos" becomes one more required
    // member in the generated cases.
    Json whole = listed();
    whole["adeudos"] = Json::array({debit});
    expectCases(casesWithNullable(whole, {}), readRemittance);
    // Now the member cases run on a debit inside the remittance. Only its reason may be null.
    expectCases(casesWithNullable(debit, {"motivo"},
                                  [&](const Json& element) {
                                      // The good debit comes first, so the reader has to reach the
                                      // second one and refuse the whole remittance for it.
                                      Json withIt = listed();
                                      withIt["adeudos"] = Json::array({debit, element});
                                      return withIt.dump();
                                  }),
                readRemittance);
    const auto read = readJson(whole.dump(), readRemittance);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->adeudos.size(), 1u);
    EXPECT_EQ(read->adeudos[0].importe, 4550);
    EXPECT_EQ(read->adeudos[0].motivo, "AM04");
}

// An amount is readable when it is a plain decimal worth a whole number of cents. "12.340" gives
// 1234 because the third decimal is zero, while "12.345" would need half a cent and gives nothing.
// An exponent is refused even where the value is whole, as in "1e3". The largest amount in the
// table is 999999999999.99, and one cent more is refused.
TEST(CollectionReaders, AmountsAreReadIntoExactCents) {
    const struct {
        const char* number;
        std::optional<std::int64_t> cents;
    } cases[] = {
        {"1035", 103500},
        {"1035.0", 103500},
        {"0.1", 10},
        {"0.07", 7},
        {"-7.5", -750},
        {"12.340", 1234},
        {"12.345", std::nullopt},
        {"1e3", std::nullopt},
        {"1.", std::nullopt},
        {".5", std::nullopt},
        {"999999999999.99", 99999999999999},
        {"1000000000000", std::nullopt},
    };
    for (const auto& c : cases) {
        // Each text is tried twice: alone through centsOfNumberText, then as the total of a listed
        // remittance, so the reader and the function have to agree.
        EXPECT_EQ(centsOfNumberText(c.number), c.cents) << c.number;
        // The number as written, which a JSON library would rewrite.
        std::string text = Json::array({listed()}).dump();
        // This has to match the output of dump() to the letter, with no space after the colon and
        // the ".0" of a double. If it weren't found, find() would give npos and replace() would
        // throw std::out_of_range.
        const std::string total = "\"total\":1035.0";
        text.replace(text.find(total), total.size(), std::string("\"total\":") + c.number);
        const auto list = readJson(text, readRemittances);
        // "1." and ".5" aren't JSON numbers at all, so there the text as a whole is malformed. The
        // other refused amounts are valid JSON, and it is the amount that spoils the list.
        EXPECT_EQ(list.has_value(), c.cents.has_value()) << text;
        // Both are tested because EXPECT_EQ doesn't stop the test: after a mismatch above, one of
        // the two may be empty and must not be dereferenced.
        if (list && c.cents) {
            EXPECT_EQ(list->at(0).total, *c.cents) << c.number;
        }
    }
}

// Numbers go out as texts, 12 as "12", and the date with two digits for month and day. The exact
// comparison keeps every other field of the remittance out of the order.
TEST(CollectionReaders, TheOrderAndTheReturnBodies) {
    Remittance order;
    order.idCentro = 12;
    order.mes = 1;
    order.anio = 2027;
    order.fechaCobro = year_month_day(year(2027), February, day(1));
    EXPECT_EQ(
        Json::parse(order.orderBody()),
        Json({{"idCentro", "12"}, {"mes", "1"}, {"anio", "2027"}, {"fechaCobro", "2027-02-01"}}));
    EXPECT_EQ(Json::parse(debitReturnBody("AM04")), Json({{"motivo", "AM04"}}));
}

}  // namespace
