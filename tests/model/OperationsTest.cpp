// SPDX-License-Identifier: Apache-2.0
// The operations table: one entry per operation, patterns that no path can match twice, and
// paths filled and matched the same way.

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "model/Operations.h"

namespace {

// Splits a path for the overlap check, on its own and without using Operation::match. The paths
// given to it start with a slash.
std::vector<std::string> segments(std::string_view path) {
    std::vector<std::string> parts;
    // Starting at 1 skips the first slash. Going on while at equals the size makes a closing slash
    // count: "/a/" gives "a" and then an empty segment, while "/a/b" gives just "a" and "b".
    for (std::size_t at = 1; at <= path.size();) {
        // On the last segment find() gives npos, and min turns that into the end of the path.
        const std::size_t end = std::min(path.find('/', at), path.size());
        parts.emplace_back(path.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}

// Only the opening brace is looked at, so the name inside plays no part: {idAbonado} and
// {idCentro} count as the same piece.
bool isPiece(const std::string& segment) { return segment.starts_with('{'); }

// What a piece matches: decimal digits, perhaps after a minus.
bool isDecimal(std::string segment) {
    // At most one minus is removed, so "-3" is decimal and "--3" isn't. The empty check below
    // refuses a minus alone.
    if (segment.starts_with('-')) segment.erase(0, 1);
    return !segment.empty() && segment.find_first_not_of("0123456789") == std::string::npos;
}

// Whether one segment of a path could match both segments of patterns.
bool segmentsMeet(const std::string& a, const std::string& b) {
    // Any two pieces meet, since some number fits both. A piece and a fixed word meet only if the
    // word is itself a number, and two words only if they are equal.
    if (isPiece(a) && isPiece(b)) return true;
    if (isPiece(a)) return isDecimal(b);
    if (isPiece(b)) return isDecimal(a);
    return a == b;
}

// True when some path would match both patterns.
bool overlap(std::string_view first, std::string_view second) {
    const std::vector<std::string> a = segments(first);
    const std::vector<std::string> b = segments(second);
    // A piece never spans a slash, so patterns with different numbers of segments can't share a
    // path.
    if (a.size() != b.size()) return false;
    // One pair of segments that can't meet is enough to keep the patterns apart, whatever the
    // others do.
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!segmentsMeet(a[i], b[i])) return false;
    }
    return true;
}

// insert() reports false for a name already in the set, so a repeated entry is named in the
// failure. A new operation has to be added to api::all and to the count here.
TEST(OperationsTable, HoldsTheThirtySixOperationsOnceEach) {
    std::set<std::string_view> names;
    for (const Operation* operation : api::all) {
        EXPECT_TRUE(names.insert(operation->name).second) << operation->name;
        EXPECT_TRUE(operation->path.starts_with("/api/")) << operation->name;
    }
    EXPECT_EQ(names.size(), 36u);
    // The account operations are the three of sign-in, credentials and user creation; logout
    // acts for a signed-in manager like the rest.
    std::set<std::string_view> account;
    // Collected from the flag of each entry, so an operation wrongly marked as an account one
    // fails as surely as one left unmarked.
    for (const Operation* operation : api::all) {
        if (operation->account()) account.insert(operation->name);
    }
    EXPECT_EQ(account, (std::set<std::string_view>{"login", "createCredentials", "createUser"}));
}

// If two patterns of one method could match the same path, the operation chosen would depend on
// the order of the search. Every pair is compared, and the method is part of the test because the
// same path may serve several methods.
TEST(OperationsTable, NoPathMatchesTwoEntriesOfOneMethod) {
    for (const Operation* first : api::all) {
        for (const Operation* second : api::all) {
            // Compares addresses, which skips an entry against itself but not two separate entries
            // with equal patterns.
            if (first == second || first->method != second->method) continue;
            EXPECT_FALSE(overlap(first->path, second->path))
                << first->name << " and " << second->name;
        }
    }
    // The check itself tells overlapping patterns apart: a piece meets a piece or digits, never
    // a word.
    EXPECT_TRUE(overlap("/api/abonados/{idAbonado}", "/api/abonados/{idCentro}"));
    EXPECT_TRUE(overlap("/api/abonados/{idAbonado}", "/api/abonados/12"));
    EXPECT_TRUE(overlap("/api/remesas/{idRemesa}/fichero", "/api/remesas/{idCentro}/fichero"));
    // "crear" isn't a number, so it can stand beside {idAbonado} under one prefix. This is what
    // allows word paths and id paths to share their beginning.
    EXPECT_FALSE(overlap("/api/abonados/{idAbonado}", "/api/abonados/crear"));
    EXPECT_FALSE(overlap("/api/abonados/{idAbonado}", "/api/abonados/centro/{idCentro}"));
    // The same number of segments, but the third rules it out: "centro" is no number, so it can't
    // fill {idRemesa}.
    EXPECT_FALSE(overlap("/api/remesas/{idRemesa}/fichero", "/api/remesas/centro/{idCentro}"));
}

// Ids go in from left to right, so a caller has to pass them in the order of the pattern: 4, 3,
// 2019 gives .../4/3/2019. A negative id keeps its sign.
TEST(OperationsTable, FillsPiecesInOrder) {
    const std::int64_t ids[] = {4, 3, 2019};
    EXPECT_EQ(api::getPendingPayments.pathWith(ids), "/api/pagos/pendientes/4/3/2019");
    const std::int64_t negative[] = {-1};
    EXPECT_EQ(api::getCenter.pathWith(negative), "/api/centros/usuario/-1");
    EXPECT_EQ(api::createClient.pathWith({}), "/api/abonados/crear");
    // Too few ids throw and never leave a piece unfilled in the path. The next line does the same
    // with one id for three pieces.
    EXPECT_THROW(api::getCenter.pathWith({}), std::invalid_argument);
    EXPECT_THROW(api::getPendingPayments.pathWith(negative), std::invalid_argument);
}

// A match needs the whole path, from the first slash to the last segment, in the same case. An
// empty optional means no match, whereas an empty list means a match on a pattern without pieces,
// as for createClient.
TEST(OperationsTable, MatchesWholeSegmentsOnly) {
    struct Case {
        const Operation* operation;
        const char* path;
        std::optional<std::vector<std::string_view>> pieces;
    };
    using Pieces = std::vector<std::string_view>;
    // Pieces come back as written and aren't turned into numbers: "007" keeps its zeros, and a run
    // of twenty 9s matches though it exceeds 64 bits. Whoever converts a piece has to check its
    // range.
    const Case cases[] = {
        {&api::getPaidPayments, "/api/pagos/abonados/4/12/2018", Pieces{"4", "12", "2018"}},
        {&api::getClientInformation, "/api/abonados/-3", Pieces{"-3"}},
        {&api::getClientInformation, "/api/abonados/007", Pieces{"007"}},
        {&api::getClientInformation, "/api/abonados/99999999999999999999",
         Pieces{"99999999999999999999"}},
        // A piece is digits: a word, a blank or a sign alone is no id of the pattern.
        {&api::getClientInformation, "/api/abonados/x y", std::nullopt},
        {&api::getClientInformation, "/api/abonados/centro", std::nullopt},
        {&api::getClientInformation, "/api/abonados/-", std::nullopt},
        {&api::getClientInformation, "/api/abonados/+1", std::nullopt},
        {&api::getClientInformation, "/api/abonados/1-", std::nullopt},
        {&api::getRemittancesCenter, "/api/remesas/centro/fichero", std::nullopt},
        {&api::getRemittanceFile, "/api/remesas/centro/fichero", std::nullopt},
        {&api::getRemittanceFile, "/api/remesas/7/fichero", Pieces{"7"}},
        {&api::getRemittance, "/api/remesas/centro", std::nullopt},
        {&api::createClient, "/api/abonados/crear", Pieces{}},
        {&api::getClientInformation, "/api/abonados/", std::nullopt},
        {&api::getClientInformation, "/api/abonados/12/", std::nullopt},
        {&api::getClientInformation, "/api/abonados/1/2", std::nullopt},
        {&api::getClientInformation, "//api/abonados/12", std::nullopt},
        {&api::getClientInformation, "/api/abonados", std::nullopt},
        {&api::getClientInformation, "api/abonados/12", std::nullopt},
        {&api::getPaidPayments, "/api/pagos/abonados/4//2018", std::nullopt},
        {&api::createClient, "/api/abonados/crea", std::nullopt},
        {&api::createClient, "/API/abonados/crear", std::nullopt},
        {&api::createClient, "", std::nullopt},
        // An item's removal and a reservation's cancellation share a method and a prefix.
        {&api::deleteEquipment, "/api/equipamiento/9", Pieces{"9"}},
        {&api::deleteEquipment, "/api/equipamiento/reservas/9", std::nullopt},
        {&api::cancelReservation, "/api/equipamiento/reservas/9", Pieces{"9"}},
        {&api::cancelReservation, "/api/equipamiento/9", std::nullopt},
        {&api::voidPayment, "/api/pagos/3", Pieces{"3"}},
        {&api::voidPayment, "/api/pagos/crear/3", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.operation->match(c.path), c.pieces) << c.operation->name << " " << c.path;
    }
    // Pieces of any text still need the pattern's shape.
    using enum Operation::Pieces;
    // With anyText a piece takes any segment that isn't empty, "x y" included. The fixed words,
    // the number of segments and the need for some text in each piece still hold.
    EXPECT_EQ(api::getClientInformation.match("/api/abonados/x y", anyText), Pieces{"x y"});
    // The same path is refused in the table above, where a piece has to be a number.
    EXPECT_EQ(api::getRemittanceFile.match("/api/remesas/centro/fichero", anyText),
              Pieces{"centro"});
    EXPECT_EQ(api::getClientInformation.match("/api/abonados/", anyText), std::nullopt);
    EXPECT_EQ(api::getClientInformation.match("/api/abonados/1/2", anyText), std::nullopt);
}

// Ties pathWith and match together for every entry, so an operation added to the table is covered
// without a new case.
TEST(OperationsTable, MatchesEveryPathItFills) {
    for (const Operation* operation : api::all) {
        // Round brackets matter: pieceCount() copies of 7. With braces the vector would hold two
        // elements, the count and 7.
        const std::vector<std::int64_t> ids(operation->pieceCount(), 7);
        // Kept in a named variable because the pieces are string_views, which need the text they
        // point into to outlive them.
        const std::string path = operation->pathWith(ids);
        const auto pieces = operation->match(path);
        ASSERT_TRUE(pieces) << operation->name;
        EXPECT_EQ(*pieces, std::vector<std::string_view>(ids.size(), "7")) << operation->name;
    }
}

}  // namespace
