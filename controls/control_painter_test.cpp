/*
 * Checks ControlPainter's pixel rules on small bitmaps by drawing in one colour and comparing an
 * ASCII picture of where that colour landed, or single pixels, with what is expected, and checks
 * how prefix marks are parsed. Each Canvas is a new bitmap with its own painter on the dialog
 * font, so no case sees another's ink.
 */
#include "controls/control_painter.h"
#include "platform/core/dialog_units.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr RgbColour kInk = MakeRgb(255, 0, 0);
constexpr RgbColour kOther = MakeRgb(0, 0, 255);

RgbColour PixelAt(RasterBitmap& bitmap, int32_t x, int32_t y)
{
    const uint8_t* p = bitmap.PixelAt(x, y);
    // The pixel's bytes are read in reverse, byte 2 as red and byte 0 as blue, so kInk matches
    // only a pixel with full red and no green or blue.
    return MakeRgb(p[2], p[1], p[0]);
}

// The bitmap as rows of '#' (the ink) and '.' (anything else).
std::string Picture(RasterBitmap& bitmap)
{
    // Rows from top to bottom, each ending in a newline: a 5 x 5 canvas gives 30 characters.
    std::string rows;
    for (int32_t y = 0; y < bitmap.Height(); ++y) {
        for (int32_t x = 0; x < bitmap.Width(); ++x)
            rows += PixelAt(bitmap, x, y) == kInk ? '#' : '.';
        rows += '\n';
    }
    return rows;
}

struct Canvas
{
    // Defaults to 5 x 5; bitmap is declared before painter, so it is made first and *bitmap is
    // valid when the painter is built.
    explicit Canvas(int32_t width = 5, int32_t height = 5)
        : bitmap(RasterBitmap::Create(width, height)), painter(*bitmap, DialogFont())
    {
    }
    std::unique_ptr<RasterBitmap> bitmap;
    ControlPainter painter;
};

} // namespace

TEST(ControlPainterTest, LinesLeaveOutTheirLastPixel)
{
    struct Case
    {
        RasterPoint from, to;
        const char* picture;
    };
    // Horizontal, upward, diagonal and zero-length lines: from (0,1) to (4,1) inks x 0 to 3, and a
    // line from a point to itself inks nothing.
    const Case cases[] = {
        {{0, 1}, {4, 1}, ".....\n####.\n.....\n.....\n.....\n"},
        {{1, 4}, {1, 0}, ".....\n.#...\n.#...\n.#...\n.#...\n"},
        {{0, 0}, {3, 3}, "#....\n.#...\n..#..\n.....\n.....\n"},
        {{2, 2}, {2, 2}, ".....\n.....\n.....\n.....\n.....\n"},
    };
    for (const Case& c : cases) {
        Canvas canvas;
        canvas.painter.Line(c.from.x, c.from.y, c.to.x, c.to.y, kInk);
        EXPECT_EQ(Picture(*canvas.bitmap), c.picture);
    }
}

TEST(ControlPainterTest, APolylineLeavesOutOnlyItsFinalPoint)
{
    Canvas canvas;
    // Down from (0,2) to (2,4), then up to (4,0): (2,4) ends the first segment but starts the
    // second, so it is inked, while the final point (4,0) is not.
    const RasterPoint tick[] = {{0, 2}, {2, 4}, {4, 0}};
    canvas.painter.Polyline(tick, 3, kInk);
    EXPECT_EQ(PixelAt(*canvas.bitmap, 0, 2), kInk);
    EXPECT_EQ(PixelAt(*canvas.bitmap, 1, 3), kInk);
    EXPECT_EQ(PixelAt(*canvas.bitmap, 2, 4), kInk); // the joint is drawn
    EXPECT_NE(PixelAt(*canvas.bitmap, 4, 0), kInk); // the end is not
}

TEST(ControlPainterTest, FramesAndEdgesLieInsideTheRectangle)
{
    Canvas frame;
    // {1,1,4,4} as left, top, right, bottom: the outline covers x and y from 1 to 3, inside the
    // right and bottom edges at 4.
    frame.painter.FrameRect({1, 1, 4, 4}, kInk);
    EXPECT_EQ(Picture(*frame.bitmap), ".....\n.###.\n.#.#.\n.###.\n.....\n");

    Canvas edge;
    // Top-left in kOther and bottom-right in kInk: over {0,0,4,4} the ink lands only on column 3
    // and row 3.
    edge.painter.Edge({0, 0, 4, 4}, kOther, kInk);
    // Bottom and right (corners included) in the second colour.
    EXPECT_EQ(Picture(*edge.bitmap), "...#.\n...#.\n...#.\n####.\n.....\n");
    EXPECT_EQ(PixelAt(*edge.bitmap, 0, 0), kOther);
    EXPECT_EQ(PixelAt(*edge.bitmap, 0, 2), kOther);
}

TEST(ControlPainterTest, TheFocusRectangleIsDotted)
{
    Canvas canvas(6, 5);
    canvas.painter.FocusRect({0, 0, 6, 5}, kInk);
    // Top and bottom rows ink x 0, 2 and 4; the right column inks y 1 and 3, the left column y 0,
    // 2 and 4.
    EXPECT_EQ(Picture(*canvas.bitmap), "#.#.#.\n.....#\n#.....\n.....#\n#.#.#.\n");
}

TEST(ControlPainterTest, HalftoneAlternatesTheTwoColours)
{
    Canvas canvas(3, 2);
    canvas.painter.HalftoneFill({0, 0, 3, 2}, kInk, kOther);
    // The foreground lands where x + y is even: (0,0), (2,0) and (1,1).
    EXPECT_EQ(Picture(*canvas.bitmap), "#.#\n.#.\n");
    // Checked directly because Picture shows the background as '.', the same as an untouched
    // pixel.
    EXPECT_EQ(PixelAt(*canvas.bitmap, 1, 0), kOther);
}

TEST(ControlPainterTest, EllipsisTextStaysInsideItsRectangle)
{
    Canvas canvas(120, 20);
    const RasterRect box{10, 2, 60, 18};
    // The box is 50 x 16 pixels, starting at (10,2).
    canvas.painter.TextEndEllipsis(box, u"A caption much too long for its header", kInk);
    bool inside = false;
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 120; ++x) {
            // Anything not black counts as ink, so the new bitmap is taken to start black.
            const bool ink = PixelAt(*canvas.bitmap, x, y) != kRgbBlack;
            const bool within = x >= box.left && x < box.right && y >= box.top && y < box.bottom;
            EXPECT_TRUE(!ink || within) << x << "," << y;
            inside = inside || ink;
        }
    // Keeps the test from passing when nothing was drawn at all.
    EXPECT_TRUE(inside);
}

TEST(ControlPainterTest, PrefixMarksUnderlineOneCharacter)
{
    struct Case
    {
        std::u16string marked;
        std::u16string text;
        int32_t underlined;
    };
    // "&&" gives one "&" with no underline, a trailing "&" stays as text, and in "&a&b" the second
    // mark is dropped while only the first character is underlined.
    const Case cases[] = {
        {u"&Abort", u"Abort", 0}, {u"Sa&ve", u"Save", 2}, {u"A && B", u"A & B", -1},
        {u"end&", u"end&", -1},   {u"", u"", -1},         {u"&a&b", u"ab", 0},
    };
    for (const Case& c : cases) {
        const PrefixText parsed = ParsePrefixText(c.marked);
        EXPECT_EQ(parsed.text, c.text);
        EXPECT_EQ(parsed.underlined, c.underlined);
    }
}
