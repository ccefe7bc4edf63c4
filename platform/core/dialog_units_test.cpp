/*
 * Checks the dialog-unit conversion: the dialog font and its base units, MulDiv's rounding and
 * saturation, and rectangles whose x values are scaled by base x over 4 and whose y values by base
 * y over 8.
 */
#include "platform/core/dialog_units.h"

#include <gtest/gtest.h>

TEST(DialogUnitsTest, TheDialogFontHasTheBaseUnitsOfTheOriginalDialogFont)
{
    ASSERT_NE(DialogFont(), nullptr);
    EXPECT_EQ(DialogFont()->FaceName(), "DejaVu Sans");
    const DialogBaseUnits base = DialogFontBaseUnits();
    EXPECT_EQ(base.x, 7);
    EXPECT_EQ(base.y, 13);
}

TEST(DialogUnitsTest, MulDivRoundsHalfAwayFromZeroAndSaturates)
{
    struct Case
    {
        int32_t a, b, c, expected;
    };
    // Worked rows: 2 x 7 / 4 is 3.5 and rounds to 4, and -3 x 13 / 8 is -4.875 and rounds to -5. A
    // zero divisor gives 0, and a product beyond int32 is held at the limit.
    const Case cases[] = {
        {199, 7, 4, 348},
        {2, 7, 4, 4},
        {-2, 7, 4, -4},
        {1, 7, 4, 2},
        {290, 13, 8, 471},
        {-3, 13, 8, -5},
        {3, -13, 8, -5},
        {5, 5, 0, 0},
        {INT32_MAX, 4, 2, INT32_MAX},
        {INT32_MIN, 4, 2, INT32_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " x " << c.b << " / " << c.c;
}

TEST(DialogUnitsTest, TemplateRectanglesConvertCornerByCorner)
{
    const RasterRect stack = ConvertDialogToPixels({0, 0, 199, 290}, {7, 13});
    EXPECT_EQ(stack.right, 348);
    EXPECT_EQ(stack.bottom, 471);
    const RasterRect line = ConvertDialogToPixels({0, 0, 199, 1}, {7, 13});
    EXPECT_EQ(line.bottom, 2);
    // Each corner is rounded on its own. Right is 10 x 7 / 4 = 17.5, which gives 18, and bottom is
    // 9 x 13 / 8 = 14.625, which gives 15.
    const RasterRect offset = ConvertDialogToPixels({3, 5, 10, 9}, {7, 13});
    EXPECT_EQ(offset.left, 5);
    EXPECT_EQ(offset.top, 8);
    EXPECT_EQ(offset.right, 18);
    EXPECT_EQ(offset.bottom, 15);
}
