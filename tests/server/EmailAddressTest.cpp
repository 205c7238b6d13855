// SPDX-License-Identifier: Apache-2.0
// The import's check of an e-mail address, written out by hand for speed, takes exactly what the
// usual pattern (the ICU regular expression the forms share) takes, case by case.

#include <memory>

#include <gtest/gtest.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include "model/EmailPattern.h"
#include "server/ClientImportCheck.h"

namespace {

bool matchesPattern(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    const std::unique_ptr<icu::RegexPattern> pattern(
        icu::RegexPattern::compile(icu::UnicodeString(emailAddressPattern), 0, parseError, status));
    const icu::UnicodeString subject = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    const std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(subject, status));
    const bool whole = matcher->matches(status);
    EXPECT_TRUE(U_SUCCESS(status));
    return whole;
}

TEST(EmailAddress, TakesWhatThePatternTakes) {
    const struct {
        std::string text;
        bool taken;
    } cases[] = {
        {"ana@correo.example", true},
        {"Ana.Perez+club_1%x-y@Sub.Correo-1.ES", true},
        {"a@b.cd", true},
        {"a@b.c", false},
        {"a@b." + std::string(64, 'z'), true},
        {"a@b." + std::string(65, 'z'), false},
        {"a@b.c1", false},
        {"a@.es", false},
        {"a@..es", true},  // what comes before the last dot may be a dot
        {"a@b..es", true},
        {"a@-.es", true},
        {"@b.es", false},
        {"a@.es.", false},
        {"a@es", false},
        {"a@b.es@c.es", false},
        {"a b@c.es", false},
        {"ana@correo.es ", false},
        {" ana@correo.es", false},
        {"ñu@correo.es", false},
        {"ana@correo.españa", false},
        {"ana@correo.e\xC3\xB1", false},
        {"ana#@correo.es", false},
        {"", false},
        {"@", false},
        {"a@", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isEmailAddress(c.text), c.taken) << c.text;
        EXPECT_EQ(matchesPattern(c.text), c.taken) << c.text;
    }
}

}  // namespace
