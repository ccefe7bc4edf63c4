/*
 * Tests that FormatGuid writes the braced upper-case form and that ParseGuid reads the same GUID
 * back from braced or bare text in any mix of case. Texts of the wrong length or with a misplaced
 * or missing dash or a bad digit are refused.
 */
#include "platform/com/guid.h"

#include <gtest/gtest.h>

namespace {

constexpr GUID kSample{0x0123ABCD, 0x4567, 0x89EF, {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}};

TEST(GuidTest, RegistryFormIsBracedUpperCase)
{
    EXPECT_EQ(FormatGuid(kSample), "{0123ABCD-4567-89EF-FEDC-BA9876543210}");
    // GUID_NULL still prints every digit, because each field is zero-padded to its full width.
    EXPECT_EQ(FormatGuid(GUID_NULL), "{00000000-0000-0000-0000-000000000000}");
}

TEST(GuidTest, ParsesEitherCaseWithOrWithoutBraces)
{
    for (const char* text : {"{0123ABCD-4567-89EF-FEDC-BA9876543210}", "0123abcd-4567-89ef-fedc-ba9876543210",
                             "{0123abcd-4567-89EF-fedc-BA9876543210}"}) {
        SCOPED_TRACE(text);
        const std::optional<GUID> guid = ParseGuid(text);
        ASSERT_TRUE(guid);
        EXPECT_EQ(*guid, kSample);
    }
}

TEST(GuidTest, RefusesMalformedTexts)
{
    // Each text breaks one rule: empty, braces only, no closing brace (37 characters), a dash
    // taken out (35), a G among the digits, a plus for a dash, and a character after the closing
    // brace.
    for (const char* text :
         {"", "{}", "{0123ABCD-4567-89EF-FEDC-BA9876543210", "0123ABCD-4567-89EF-FEDCBA9876543210",
          "{0123ABCD-4567-89EF-FEDC-BA987654321G}", "{0123ABCD+4567-89EF-FEDC-BA9876543210}",
          "{0123ABCD-4567-89EF-FEDC-BA9876543210}x"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ParseGuid(text));
    }
}

} // namespace
