/*
 * Tests that the bag keeps the first value given for a name whatever its case and that Write
 * replaces or adds values as text. Also checks that 600000 names can be added and found.
 */
#include "platform/com/text_property_bag.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Reads with Empty so the stored text comes back unconverted; a missing name shows as (none).
std::string TextOf(TextPropertyBag& bag, const char* name)
{
    ZVariant value;
    return bag.Read(name, ZVariantType::Empty, &value) == S_OK ? ZVariantDisplayText(value) : "(none)";
}

TEST(TextPropertyBagTest, TheFirstValueOfANameIsKeptWhateverItsCase)
{
    TextPropertyBag bag;
    EXPECT_TRUE(bag.Add("Url", "a.zyl"));
    EXPECT_FALSE(bag.Add("URL", "b.zyl"));
    EXPECT_TRUE(bag.Add("Stop", ""));
    EXPECT_EQ(TextOf(bag, "url"), "a.zyl");
    EXPECT_EQ(TextOf(bag, "Frame"), "(none)");

    // Write changes only the value, so the first entry keeps the spelling Url; Frame becomes a
    // third entry holding the integer 0 as the text 0.
    ASSERT_EQ(bag.Write("uRL", ZVariant::FromText("c.zyl")), S_OK);
    ASSERT_EQ(bag.Write("Frame", ZVariant::FromI4(0)), S_OK);
    EXPECT_EQ(TextOf(bag, "Url"), "c.zyl");
    EXPECT_EQ(TextOf(bag, "FRAME"), "0");
    EXPECT_EQ(bag.Values().size(), 3u);
    EXPECT_EQ(bag.Values().front().first, "Url");
}

// As many PARAMs as the largest page holds: each is looked up among all the others.
TEST(TextPropertyBagTest, HundredsOfThousandsOfNamesAreAddedAndFound)
{
    constexpr int kNames = 600000;
    TextPropertyBag bag;
    for (int i = 0; i < kNames; ++i) {
        ASSERT_TRUE(bag.Add("p" + std::to_string(i), std::to_string(i)));
    }
    // P123456 folds to the same key as p123456 from the loop, so it is refused.
    EXPECT_FALSE(bag.Add("P123456", "again"));
    EXPECT_EQ(TextOf(bag, "P599999"), "599999");
    EXPECT_EQ(bag.Values().size(), static_cast<size_t>(kNames));
}

} // namespace
