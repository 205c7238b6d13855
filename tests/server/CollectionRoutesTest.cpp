// SPDX-License-Identifier: Apache-2.0
// Direct debit against the real server on both engines: the centre's creditor data, the
// clients' mandates, and the remittances of a month with the file the bank takes.

#include <gtest/gtest.h>

#include <chrono>

#include "model/sepa/CollectionDays.h"
#include "model/sepa/MonthlyFeeText.h"
#include "model/sepa/SepaText.h"
#include "tests/collection/ReadBack.h"
#include "tests/collection/support/PainSchema.h"
#include "tests/server/support/CollectionForms.h"
#include "tests/server/support/ServerFixture.h"

namespace {

namespace forms = collectionForms;
using nlohmann::json;

// Fixture whose helpers send their requests as one manager, created anew for each test. Those that
// only send return the answer whole, so a test can check a refusal as well as a success; those
// that read back expect 200 themselves and return the content.
class CollectionRoutesTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // A skip or a fatal failure inside the base SetUp returns only from that function, so it
        // has to be asked about here before a manager is created on a server that may not be up.
        if (!IsSkipped() && !HasFatalFailure()) {
            manager = createManager("cobros@correo.example");
        }
    }

    // A null `fee` leaves the client without any receipt, which is how a test gets one with no
    // fee. The check on the receipt is not fatal, so the id is returned even when it fails.
    std::int64_t clientWithFee(const std::string& nombre, const char* fee) {
        const std::int64_t client = createClient(manager, nombre, "Prueba");
        if (fee) {
            EXPECT_EQ(
                api->post("/api/cuotas/crear", Forms::receipt(client, fee), manager.user).status,
                200);
        }
        return client;
    }

    ApiAnswer putCreditor(const json& body) {
        return api->put("/api/centros/cobro", body, manager.user);
    }
    ApiAnswer putMandate(const json& body) {
        return api->put("/api/abonados/mandato", body, manager.user);
    }
    // The mandate as kept, its answer 200.
    json mandateOf(std::int64_t client) {
        const ApiAnswer answer =
            api->get("/api/abonados/mandato/" + std::to_string(client), manager.user);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_EQ(answer.status, 200) << answer.text;
        return answer.json();
    }
    // `fechaCobro` is passed on as it comes, so that dates the server must refuse can be sent too.
    ApiAnswer createRemittance(int mes, int anio, const std::string& fechaCobro) {
        return api->post("/api/remesas/crear",
                         forms::remittance(manager.centre, mes, anio, fechaCobro), manager.user);
    }
    json remittance(std::int64_t id) {
        const ApiAnswer answer = api->get("/api/remesas/" + std::to_string(id), manager.user);
        EXPECT_EQ(answer.status, 200) << answer.text;
        return answer.json();
    }
    // The file with its content type.
    std::pair<std::string, std::string> file(std::int64_t id) {
        // Asked for with httplib directly, since the test needs the Content-Type header and the
        // exact bytes of the body, not parsed JSON.
        httplib::Client http("127.0.0.1", server->port());
        const auto answer = http.Get("/api/remesas/" + std::to_string(id) + "/fichero",
                                     api->headersFor(manager.user));
        // With no response there is nothing to dereference; the placeholder type then fails the
        // caller's comparison and shows why.
        if (!answer) return {"<no answer>", ""};
        EXPECT_EQ(answer->status, 200) << answer->body;
        return {answer->get_header_value("Content-Type"), answer->body};
    }

    // Checks the status and that the error text names the member at fault. The ASSERT inside
    // leaves only this helper, so the calling test goes on to its next case.
    void expectRefusedNaming(const ApiAnswer& answer, int status, const std::string& member,
                             const std::string& what) {
        EXPECT_EQ(answer.status, status) << what << ": " << answer.text;
        const json error = answer.json();
        ASSERT_TRUE(error.is_object() && error.contains("error")) << what << ": " << answer.text;
        // The name is looked for with its double quotes, so the same word used loosely in the
        // message does not count.
        EXPECT_NE(error["error"].get<std::string>().find("\"" + member + "\""), std::string::npos)
            << what << ": " << answer.text;
    }

    Manager manager;
};

// The day that many months before today, less `days`; a negative `days` gives a later date. Taking
// months off can leave a day the month lacks, and the trip through sys_days turns it into a real
// one: 36 months before 2028-02-29 is 2025-02-29, which becomes 2025-03-01.
std::string daysAgo(std::chrono::months months, std::chrono::days days = std::chrono::days(0)) {
    const std::chrono::year_month_day back = sepa::localToday() - months;
    return sepa::dayText(std::chrono::year_month_day(std::chrono::sys_days(back) - days));
}

TEST_P(CollectionRoutesTest, CreditorDataIsCheckedNormalisedAndKept) {
    const std::string path = "/api/centros/cobro/" + std::to_string(manager.centre);
    // Until something is saved there is no creditor data to read, not an empty record.
    EXPECT_EQ(api->get(path, manager.user).status, 404);

    // The identifier, IBAN and BIC go in with spaces or lower case and must come back in capitals
    // without spaces; the holder's name must keep its case and spaces.
    const ApiAnswer saved = putCreditor(
        forms::creditor(manager.centre, "Centro Deportivo Sur SL", "es77 000b 8562 6240",
                        "es91 2100 0418 4502 0005 1332", "caixesbbxxx"));
    ASSERT_EQ(saved.status, 200) << saved.text;
    const json kept = {{"idCentro", manager.centre},
                       {"titular", "Centro Deportivo Sur SL"},
                       {"identificadorAcreedor", "ES77000B85626240"},
                       {"iban", "ES9121000418450200051332"},
                       {"bic", "CAIXESBBXXX"}};
    EXPECT_EQ(saved.json(), kept);
    EXPECT_EQ(api->get(path, manager.user).json(), kept);

    struct Bad {
        const char* member;
        std::string value;
    };
    // Each entry spoils one member of an otherwise valid form, so the refusal can only be about
    // that member, and the error has to name it.
    const Bad bads[] = {
        {"iban", "ES9121000418450200051333"},  // one digit changed
        {"iban", "ES91210004184502000513"},    // too short for Spain
        {"identificadorAcreedor", "ES78000B85626240"},
        {"identificadorAcreedor", "ES77000B8562624"},
        {"titular", std::string(71, 'a')},
        {"titular", "&&& ###"},  // nothing the bank's file takes
        {"bic", "CAIXES"},
        {"bic", "1AIXESBBXXX"},
    };
    for (const Bad& bad : bads) {
        // Starts from a fresh valid form every time; reusing the body would carry one bad value
        // into the next case.
        json body = forms::creditor(manager.centre);
        body[bad.member] = bad.value;
        // The inner parentheses matter: they make a std::string first, as two C strings cannot be
        // added.
        expectRefusedNaming(putCreditor(body), 400, bad.member, bad.member + (" " + bad.value));
    }
    // Seventy characters fit, accented ones counted once.
    json longest = forms::creditor(manager.centre, std::string(69, 'a') + "é");
    // 69 letters and an "é" are 70 characters but 71 bytes in UTF-8, as many bytes as the name
    // refused above, so a limit counted in bytes would fail here.
    EXPECT_EQ(putCreditor(longest).status, 200);
    EXPECT_EQ(api->get(path, manager.user).json().at("titular"), longest.at("titular"));
}

// The steps build on each other: Ana's first reference is kept in `reference` and tried again for
// Bruno while her mandate is active and after it has been cancelled.
TEST_P(CollectionRoutesTest, MandatesGetAReferenceUniqueInTheCentreAndEndKept) {
    const std::int64_t ana = clientWithFee("Ana", "30.0");
    const std::int64_t bruno = clientWithFee("Bruno", "30.0");
    EXPECT_EQ(api->get("/api/abonados/mandato/" + std::to_string(ana), manager.user).status, 404);
    EXPECT_EQ(api->del("/api/abonados/mandato/" + std::to_string(ana), manager.user).status, 404);

    // The empty reference asks the server to make one. The IBAN is sent in lower case with spaces
    // and is expected back in its normal form.
    const ApiAnswer first = putMandate(
        forms::mandate(ana, "Ana Pérez García", "es76 2077 0024 0031 0257 5766", "", "2027-01-03"));
    ASSERT_EQ(first.status, 200) << first.text;
    const std::string reference = first.json().at("referencia");
    EXPECT_TRUE(sepa::isSepaIdentifier(reference)) << reference;
    // The reference is generated, so it is taken from the answer itself and checked on its own
    // above. `ultimoAdeudo` is null because no remittance has included this client yet.
    EXPECT_EQ(first.json(), (json{{"idAbonado", ana},
                                  {"titular", "Ana Pérez García"},
                                  {"iban", forms::clientIban},
                                  {"referencia", reference},
                                  {"fechaFirma", "2027-01-03"},
                                  {"estado", "activo"},
                                  {"motivo", nullptr},
                                  {"ultimoAdeudo", nullptr}}));
    EXPECT_EQ(mandateOf(ana), first.json());

    // Another client's new reference is another; one given must be free and of the set.
    const ApiAnswer second = putMandate(forms::mandate(bruno, "Bruno"));
    ASSERT_EQ(second.status, 200) << second.text;
    EXPECT_NE(second.json().at("referencia"), reference);
    // A well-formed reference that is taken is a conflict, 409; the malformed ones that follow are
    // 400 and name the member.
    EXPECT_EQ(putMandate(forms::mandate(bruno, "Bruno", forms::clientIban, reference)).status, 409);
    expectRefusedNaming(putMandate(forms::mandate(bruno, "Bruno", forms::clientIban, "MI REF")),
                        400, "referencia", "a space");
    expectRefusedNaming(
        putMandate(forms::mandate(bruno, "Bruno", forms::clientIban, std::string(36, 'R'))), 400,
        "referencia", "36 characters");
    // This is the client's valid IBAN with its last digit changed from 6 to 7, so the length is
    // right and only the checksum can refuse it.
    expectRefusedNaming(putMandate(forms::mandate(bruno, "Bruno", "ES7620770024003102575767")), 400,
                        "iban", "a wrong check digit");
    // A reference given by the manager replaces the one generated for Bruno just before, and may
    // hold a hyphen and a slash.
    const ApiAnswer own =
        putMandate(forms::mandate(bruno, "Bruno", forms::clientIban, "B-2027/01"));
    ASSERT_EQ(own.status, 200) << own.text;
    EXPECT_EQ(own.json().at("referencia"), "B-2027/01");

    // Changed without a reference, it keeps its own.
    const ApiAnswer changed = putMandate(forms::mandate(ana, "Ana Pérez"));
    ASSERT_EQ(changed.status, 200) << changed.text;
    EXPECT_EQ(changed.json().at("referencia"), reference);
    EXPECT_EQ(changed.json().at("titular"), "Ana Pérez");

    // Cancelled, it is kept as it was; a new one has a reference of its own.
    const ApiAnswer cancelled =
        api->del("/api/abonados/mandato/" + std::to_string(ana), manager.user);
    EXPECT_EQ(cancelled.status, 200) << cancelled.text;
    EXPECT_EQ(cancelled.json(), json::object());
    // Only `estado` may differ from the mandate before it was cancelled. `motivo` stays null,
    // since the manager ended it and no bank return did.
    json expected = changed.json();
    expected["estado"] = "anulado";
    EXPECT_EQ(mandateOf(ana), expected);
    // The same call that changed an active mandate starts a new one once the old is cancelled,
    // which the different reference shows.
    const ApiAnswer again = putMandate(forms::mandate(ana, "Ana Pérez"));
    ASSERT_EQ(again.status, 200) << again.text;
    EXPECT_EQ(again.json().at("estado"), "activo");
    EXPECT_NE(again.json().at("referencia"), reference);
    // By now the reference belongs to a cancelled mandate and not to the one Ana uses, and it is
    // still taken.
    EXPECT_EQ(putMandate(forms::mandate(bruno, "Bruno", forms::clientIban, reference)).status, 409)
        << "a reference is never given twice";
}

TEST_P(CollectionRoutesTest, AMandateLapsesAfterThirtySixMonthsWithoutADebit) {
    using std::chrono::months;
    // The limit is tried on both sides. If today were 2027-05-10, a signature of 2024-05-10 (36
    // months) has lapsed and one of 2024-05-11 (a day less) is still active. Dates are worked out
    // from today so the cases hold whenever the test runs.
    const struct {
        std::string signed_;
        const char* estado;
    } cases[] = {
        {daysAgo(months(36)), "caducado"},
        {daysAgo(months(36), std::chrono::days(-1)), "activo"},
        {daysAgo(months(48)), "caducado"},
        {daysAgo(months(1)), "activo"},
    };
    for (const auto& c : cases) {
        // A new client for each case, so that every mandate is a first one and not a change to the
        // mandate of the case before.
        const std::int64_t client = clientWithFee("Cliente", "10.0");
        const ApiAnswer saved =
            putMandate(forms::mandate(client, "Cliente", forms::clientIban, "", c.signed_));
        ASSERT_EQ(saved.status, 200) << saved.text;
        EXPECT_EQ(saved.json().at("estado"), c.estado) << c.signed_;
        EXPECT_EQ(mandateOf(client).at("estado"), c.estado) << c.signed_;
    }
}

// Seven clients each meet the remittance in a different condition, and only Ana and Eva can be
// debited. The later part depends on the earlier: the following months' sequences come from who
// was debited before.
TEST_P(CollectionRoutesTest, ARemittanceTakesTheMonthsClientsWithActiveMandatesAndKeepsItsFile) {
    using std::chrono::months;
    const int mes = forms::currentMonth();
    const int anio = forms::currentYear();
    const std::string date = forms::earliestCollectionDate();

    const std::int64_t ana = clientWithFee("Ana", "30.0");
    const std::int64_t bruno = clientWithFee("Bruno", "25.0");  // no mandate
    const std::int64_t carla = clientWithFee("Carla", "20.0");  // mandate cancelled
    const std::int64_t dani = clientWithFee("Dani", "15.0");    // mandate lapsed
    const std::int64_t eva = clientWithFee("Eva", "12.5");
    const std::int64_t fran = clientWithFee("Fran", nullptr);  // no fee
    const std::int64_t gala = clientWithFee("Gala", "40.0");   // paid the month already
    ASSERT_EQ(putMandate(forms::mandate(ana, "Ana Pérez García")).status, 200);
    ASSERT_EQ(putMandate(forms::mandate(carla, "Carla")).status, 200);
    ASSERT_EQ(api->del("/api/abonados/mandato/" + std::to_string(carla), manager.user).status, 200);
    ASSERT_EQ(
        putMandate(forms::mandate(dani, "Dani", forms::clientIban, "", daysAgo(months(40)))).status,
        200);
    // The name has accents and an ampersand on purpose: the API must give it back untouched while
    // the file carries it in plain letters.
    ASSERT_EQ(
        putMandate(forms::mandate(eva, "Ñúñez Çelik Müller & Hijos", forms::otherIban)).status,
        200);
    // Fran and Gala have active mandates, so what keeps them out is the missing fee and the
    // payment already made, not the mandate.
    ASSERT_EQ(putMandate(forms::mandate(fran, "Fran")).status, 200);
    ASSERT_EQ(putMandate(forms::mandate(gala, "Gala")).status, 200);
    ASSERT_EQ(api->post("/api/pagos/crear", Forms::payment(gala, mes, anio), manager.user).status,
              200);

    // Tried while there are clients to debit, so the missing creditor data is the only obstacle.
    EXPECT_EQ(createRemittance(mes, anio, date).status, 409) << "no creditor data";
    ASSERT_EQ(putCreditor(forms::creditor(manager.centre)).status, 200);
    // In order: a Saturday, Christmas Day on a Friday, today, which is too soon, and a day long
    // past.
    for (const std::string& bad : {std::string("2099-01-03"), std::string("2099-12-25"),
                                   sepa::dayText(sepa::localToday()), std::string("2020-01-02")}) {
        expectRefusedNaming(createRemittance(mes, anio, bad), 400, "fechaCobro", bad);
    }
    EXPECT_EQ(
        api->get("/api/remesas/centro/" + std::to_string(manager.centre), manager.user).json(),
        json::array())
        << "nothing made by the refusals";

    const ApiAnswer made = createRemittance(mes, anio, date);
    ASSERT_EQ(made.status, 200) << made.text;
    const std::int64_t id = made.json().at("idRemesa");
    // The total is Ana's 30.0 and Eva's 12.5. Those left out are listed with their reason, except
    // Gala: having paid, she owes nothing this month and appears on neither side. The amounts are
    // exact in binary, so comparing doubles for equality is sound.
    EXPECT_EQ(made.json(), (json{{"idRemesa", id},
                                 {"mes", mes},
                                 {"anio", anio},
                                 {"fechaCobro", date},
                                 {"numeroAdeudos", 2},
                                 {"total", 42.5},
                                 {"excluidos",
                                  {{{"idAbonado", bruno}, {"motivo", "sin mandato"}},
                                   {{"idAbonado", carla}, {"motivo", "mandato anulado"}},
                                   {{"idAbonado", dani}, {"motivo", "mandato caducado"}},
                                   {{"idAbonado", fran}, {"motivo", "sin cuota"}}}}}));
    // A client is in one remittance of the month.
    EXPECT_EQ(createRemittance(mes, anio, date).status, 409) << "nobody left to include";

    const json listed =
        api->get("/api/remesas/centro/" + std::to_string(manager.centre), manager.user).json();
    // The summary shared by the list and the detail; the detail is expected to be this plus
    // `adeudos`.
    const json head = {{"idRemesa", id},      {"mes", mes},         {"anio", anio},
                       {"fechaCobro", date},  {"numeroAdeudos", 2}, {"total", 42.5},
                       {"estado", "enviada"}, {"devueltos", 0}};
    // json::array is spelled out because bare braces around a single json value may be read as a
    // copy of it instead of a list of one.
    EXPECT_EQ(listed, json::array({head}));
    const json detail = remittance(id);
    ASSERT_EQ(detail.at("adeudos").size(), 2u) << detail;
    const std::string anaReference = mandateOf(ana).at("referencia");
    const std::string evaReference = mandateOf(eva).at("referencia");
    // The debit ids are made by the server, so they are read here, in the order the clients were
    // created, and then used to work out the expected `endToEndId` values.
    const std::int64_t anaDebit = detail["adeudos"][0].at("idAdeudo");
    const std::int64_t evaDebit = detail["adeudos"][1].at("idAdeudo");
    json expected = head;
    expected["adeudos"] = {{{"idAdeudo", anaDebit},
                            {"idAbonado", ana},
                            {"titular", "Ana Pérez García"},
                            {"importe", 30.0},
                            {"referencia", anaReference},
                            {"secuencia", "FRST"},
                            {"endToEndId", "ADEUDO-" + std::to_string(anaDebit)},
                            {"estado", "enviado"},
                            {"motivo", nullptr}},
                           {{"idAdeudo", evaDebit},
                            {"idAbonado", eva},
                            {"titular", "Ñúñez Çelik Müller & Hijos"},
                            {"importe", 12.5},
                            {"referencia", evaReference},
                            {"secuencia", "FRST"},
                            {"endToEndId", "ADEUDO-" + std::to_string(evaDebit)},
                            {"estado", "enviado"},
                            {"motivo", nullptr}}};
    EXPECT_EQ(detail, expected);
    // Being put in a remittance updates the mandate, with the collection date and not the day the
    // remittance was made.
    EXPECT_EQ(mandateOf(ana).at("ultimoAdeudo"), date);

    // The file: valid, the same bytes each time, its sums and identifiers those of the debits.
    const auto [type, xml] = file(id);
    EXPECT_EQ(type, "application/xml");
    // The schema check gives its problems as text, so an empty string means a valid file.
    EXPECT_EQ(PainSchema().problems(xml), "");
    EXPECT_EQ(file(id).second, xml);
    const ReadBack read(xml);
    ASSERT_TRUE(read.parsed());
    EXPECT_EQ(read.text("//p:GrpHdr/p:NbOfTxs"), "2");
    EXPECT_EQ(read.text("//p:GrpHdr/p:CtrlSum"), "42.50");
    EXPECT_EQ(read.text("//p:GrpHdr/p:MsgId"), "REMESA-" + std::to_string(id));
    EXPECT_EQ(read.text("//p:PmtInf/p:PmtTpInf/p:SeqTp"), "FRST");
    EXPECT_EQ(read.text("//p:PmtInf/p:ReqdColltnDt"), date);
    EXPECT_EQ(read.text("//p:PmtInf/p:CdtrSchmeId//p:Othr/p:Id"), forms::creditorId);
    EXPECT_EQ(read.texts("//p:DrctDbtTxInf/p:PmtId/p:EndToEndId"),
              (std::vector<std::string>{"ADEUDO-" + std::to_string(anaDebit),
                                        "ADEUDO-" + std::to_string(evaDebit)}));
    EXPECT_EQ(read.texts("//p:DrctDbtTxInf/p:InstdAmt"),
              (std::vector<std::string>{"30.00", "12.50"}));
    EXPECT_EQ(read.texts("//p:MndtRltdInf/p:MndtId"),
              (std::vector<std::string>{anaReference, evaReference}));
    // Accents and the cedilla are reduced to plain letters, and the ampersand goes without leaving
    // a double space.
    EXPECT_EQ(read.texts("//p:Dbtr/p:Nm"),
              (std::vector<std::string>{"Ana Perez Garcia", "Nunez Celik Muller Hijos"}));
    EXPECT_EQ(read.texts("//p:DbtrAcct/p:Id/p:IBAN"),
              (std::vector<std::string>{forms::clientIban, forms::otherIban}));
    // Built with the application's own function, so this checks that the file carries that text
    // for the right month and centre, not how it is worded.
    const std::string fee = sepa::monthlyFeeText(mes, anio, samples::value::nombreCentro);
    EXPECT_EQ(read.texts("//p:RmtInf/p:Ustrd"), (std::vector<std::string>{fee, fee}));
    EXPECT_EQ(read.texts("//p:AmdmntInd"), (std::vector<std::string>{"false", "false"}));

    // The next months: recurring debits, Gala's first (she paid this month by hand), in a group
    // of its own; a new IBAN marks Ana's mandate as amended for its next debit only.
    ASSERT_EQ(putMandate(forms::mandate(ana, "Ana Pérez García", forms::otherIban)).status, 200);
    EXPECT_EQ(mandateOf(ana).at("referencia"), anaReference);
    // Sequences follow the detail's order, Ana, Eva, Gala, but the file puts its FRST group first.
    // In the first round its debits therefore run Gala, Ana, Eva, and Ana's amendment is the
    // second flag. In the second round all are recurring, in one group, and the amendment is no
    // longer announced.
    const struct {
        std::vector<std::string> sequences;  // of Ana, Eva, Gala
        std::vector<std::string> groups;     // the file's SeqTp, in order
        std::vector<std::string> amended;    // the file's AmdmntInd, in order
    } rounds[] = {
        {{"RCUR", "RCUR", "FRST"}, {"FRST", "RCUR"}, {"false", "true", "false"}},
        {{"RCUR", "RCUR", "RCUR"}, {"RCUR"}, {"false", "false", "false"}},
    };
    int nextMes = mes;
    int nextAnio = anio;
    for (const auto& round : rounds) {
        // The year has to move before the month does, while `nextMes` still holds the old month:
        // from December the year gains one and 12 % 12 + 1 gives January; from November only the
        // month changes, to 12.
        nextAnio += nextMes == 12;
        nextMes = nextMes % 12 + 1;
        // The collection date stays the same though the month of the fee moves on, so the two need
        // not match.
        const ApiAnswer next = createRemittance(nextMes, nextAnio, date);
        ASSERT_EQ(next.status, 200) << next.text;
        // 30.0, 12.5 and Gala's 40.0; the other four clients are still left out.
        EXPECT_EQ(next.json().at("total"), 82.5);
        const std::int64_t nextId = next.json().at("idRemesa");
        std::vector<std::string> sequences;
        // Kept in a named variable because a range-for over `.at()` of a temporary would walk a
        // destroyed object.
        const json nextDetail = remittance(nextId);
        for (const json& debit : nextDetail.at("adeudos")) {
            sequences.push_back(debit.at("secuencia"));
        }
        EXPECT_EQ(sequences, round.sequences) << nextMes;
        const std::string nextFile = file(nextId).second;
        EXPECT_EQ(PainSchema().problems(nextFile), "");
        const ReadBack nextRead(nextFile);
        EXPECT_EQ(nextRead.text("//p:GrpHdr/p:NbOfTxs"), "3");
        EXPECT_EQ(nextRead.text("//p:GrpHdr/p:CtrlSum"), "82.50");
        EXPECT_EQ(nextRead.texts("//p:PmtInf/p:PmtTpInf/p:SeqTp"), round.groups);
        EXPECT_EQ(nextRead.texts("//p:AmdmntInd"), round.amended);
    }
    // Three remittances exist by now, so the first one made is at index 2, the last place.
    EXPECT_EQ(api->get("/api/remesas/centro/" + std::to_string(manager.centre), manager.user)
                  .json()
                  .at(2)
                  .at("idRemesa"),
              id)
        << "newest first";
}

// TEST_P only defines the tests; they run once this instantiates them for the engines.
CENTRO_ENGINE_TESTS(CollectionRoutesTest);

}  // namespace
