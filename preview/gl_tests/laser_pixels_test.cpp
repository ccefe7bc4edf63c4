// Where the renderer's batches land in pixels, drawn by OpenGL into an offscreen framebuffer:
// every expectation is computed from the scene's geometry, never taken from a rendered image.
#include "foundation/files/test_support/temp_folder.h"
#include "params/beamvista_pars.h"
#include "preview/gl_batch_submission.h"
#include "preview/laser_frame_renderer.h"
#include "preview/out_point.h"
#include "preview/show_channel_drawing.h"
#include "preview/test_support/offscreen_gl_target.h"
#include "preview/texture_kind.h"
#include "show/channel_frame_cache.h"
#include "show/laser_preview_stream.h"
#include "tools/show_generator.h"

#include <GL/gl.h>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <numbers>
#include <unistd.h>
#include <vector>

namespace {

// Passes `ramp` as both of `MakeOutPoint`'s last two arguments, so one value sets both; the
// default 1 gives a fully lit point.
LFrameOutPoint Point(float x, float y, uint8_t r, uint8_t g, uint8_t b, float ramp = 1.0f)
{
    return MakeOutPoint(x, y, r, g, b, ramp, ramp);
}

// A point with zero colour and zero ramp. The tests put one before each lit point, so the move to
// that place draws nothing.
LFrameOutPoint Dark(float x, float y)
{
    return Point(x, y, 0, 0, 0, 0.0f);
}

// Until the textures exist every kind binds name 0: untextured.
void BindNone(int32_t)
{
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Each channel may differ by up to `tolerance`, which absorbs rounding from float colours to 8-bit
// pixels. For example, 178 against an expected 179 passes. On failure the message prints both
// triples.
testing::AssertionResult Near(const Rgb8& actual, const Rgb8& expected, int tolerance = 1)
{
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "(" << actual.r << ", " << actual.g << ", " << actual.b << ") instead of (" << expected.r
           << ", " << expected.g << ", " << expected.b << ")";
}

// An exact test with no tolerance. Any nonzero channel, however faint, counts as lit.
bool IsBlack(const Rgb8& c)
{
    return c.r == 0 && c.g == 0 && c.b == 0;
}

// One channel, default geometry, nothing that blurs.
class LaserPixels : public testing::Test
{
  protected:
    // Resetting first destroys the old target before the new one is made, so at most one offscreen
    // target exists at a time.
    void Open(int width, int height)
    {
        target_.reset();
        target_ = std::make_unique<OffscreenGlTarget>(width, height);
        ASSERT_TRUE(target_->Ready()) << "no offscreen OpenGL context";
        width_ = width;
        height_ = height;
        // Every switch here is set to zero, and the line width to 1, so that the expected pixels
        // follow from geometry alone.
        pars_.o_simulate = 0;
        pars_.o_enhanced_lines = 0;
        pars_.o_beam_profile = 0;
        pars_.o_polygon_smooth = 0;
        pars_.p0x10098 = 0;
        pars_.p0x10099 = 0;
        pars_.o_line_width = 1.0f;
        pars_.o_fog_force = 0;
        // The renderer takes its parameters only through `SetScene`. A test that later edits
        // `pars_` must call `Scene()` again, as the colour and fan tests do.
        Scene();
    }
    void Scene() { renderer_.SetScene(pars_, target_->View(), FogDrift{}); }
    // The output coordinate whose image is the centre of a pixel column or row.
    float ColumnX(int column) const { return (float(column) + 0.5f - float(width_) / 2.0f) / Scale(); }
    // Example for a 640 x 360 target, where `Scale()` is 180: row 217 maps to (217.5 - 180) / 180
    // ≈ 0.208.
    float RowY(int row) const { return (float(row) + 0.5f - float(height_) / 2.0f) / Scale(); }
    // Half the shorter side, so the unit range fits in both orientations. Both 640 x 360 and 360 x
    // 640 give 180.
    float Scale() const { return float(std::min(width_, height_)) / 2.0f; }

    // `Finish` completes the frame before pixels are read. Clearing `out_` afterwards keeps the
    // batches of one draw from being submitted again with the next.
    void Draw()
    {
        target_->Clear();
        SubmitRenderBatches(out_.Batches(), BindNone);
        target_->Finish();
        out_.Clear();
    }
    // The renderer appends its batches for `points` to `out_`, using the fixture's `table_`, and
    // `Draw` then submits and clears them.
    void DrawGraphics(const std::vector<LFrameOutPoint>& points)
    {
        renderer_.DrawGraphics(points, 1.0f, table_, out_);
        Draw();
    }

    // Owned by the fixture and replaced by each call to `Open`.
    std::unique_ptr<OffscreenGlTarget> target_;
    int width_ = 0, height_ = 0;
    LBeamvistaPars pars_;
    // Tests edit `entries[0].records[0]` of this table to set the single channel's record.
    LChanOutParsTable table_;
    LaserFrameRenderer renderer_;
    // Collects the batches of every renderer call until `Draw` submits and clears them.
    RenderBatchBuilder out_;
};

TEST_F(LaserPixels, ASegmentLandsWhereTheDefaultsPutItInEitherOrientation)
{
    for (const auto& [width, height] : {std::pair{640, 360}, {360, 640}}) {
        Open(width, height);
        // For 640 x 360 this is row 217, with the segment running from column 220 to column 440.
        const int row = height / 2 + 37;
        const int from = width / 2 - 100, to = width / 2 + 120;
        DrawGraphics({Dark(ColumnX(from), RowY(row)), Point(ColumnX(to), RowY(row), 255, 255, 255)});
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        // 0.7 × 255 = 178.5, which `lround` makes 179, so each sampled channel must lie within 179
        // ± 1.
        const int lit = int(std::lround(0.7 * 255));
        // Two columns are skipped at each end, so the checks avoid the endpoints, where the start
        // is dark.
        for (int column = from + 2; column <= to - 2; column += 7)
            EXPECT_TRUE(Near(target_->Pixel(column, row), {lit, lit, lit})) << column;
        EXPECT_TRUE(IsBlack(target_->Pixel(width / 2, row + 2)));
        EXPECT_TRUE(IsBlack(target_->Pixel(width / 2, row - 2)));
        // Three pixels beyond either end must stay black, so the segment does not overshoot its
        // endpoints.
        EXPECT_TRUE(IsBlack(target_->Pixel(from - 3, row)));
        EXPECT_TRUE(IsBlack(target_->Pixel(to + 3, row)));
    }
}

TEST_F(LaserPixels, ColoursAreCombinedAndNormalised)
{
    Open(640, 360);
    struct Case
    {
        float record, parameter;
        Rgb8 expected;
    };
    // In the first case 0.5 × 2 = 1, and the colour (200, 100, 0) is expected stretched until its
    // brightest channel reaches 255: 100 × 255 / 200 = 127.5, which rounds to 128. In the second
    // case 0.5 × 0.5 = 0.25, giving 200 → 50 and 100 → 25.
    for (const Case& c : {Case{0.5f, 2.0f, {255, 128, 0}}, Case{0.5f, 0.5f, {50, 25, 0}}}) {
        table_.entries[0].records[0].graphicsIntensity = c.record;
        pars_.o_graphics_intensity = c.parameter;
        Scene();
        DrawGraphics({Dark(ColumnX(200), RowY(100)), Point(ColumnX(400), RowY(100), 200, 100, 0)});
        // Column 300 lies midway between the segment's ends at columns 200 and 400.
        EXPECT_TRUE(Near(target_->Pixel(300, 100), c.expected)) << c.record << " " << c.parameter;
    }
}

TEST_F(LaserPixels, ABlankedJumpStaysBlackWhileEachDwellShowsADot)
{
    Open(640, 360);
    const int row = 150;
    // A dark point followed by a lit one at the same place makes a dwell. The move between the two
    // dwells is made by a dark point, so it should leave no trace.
    DrawGraphics({Dark(ColumnX(200), RowY(row)), Point(ColumnX(200), RowY(row), 255, 255, 255),
                  Dark(ColumnX(400), RowY(row)), Point(ColumnX(400), RowY(row), 255, 255, 255)});
    for (int column : {200, 400}) {
        bool dot = false;
        // A 3-pixel window accepts a dot that lands on a neighbouring column.
        for (int dx = -1; dx <= 1; ++dx)
            dot = dot || !IsBlack(target_->Pixel(column + dx, row));
        EXPECT_TRUE(dot) << column;
    }
    // Samples every tenth column strictly between the dots, away from both of them.
    for (int column = 205; column <= 395; column += 10)
        EXPECT_TRUE(IsBlack(target_->Pixel(column, row))) << column;
}

TEST_F(LaserPixels, EnhancedLinesAreAsManyRowsWideAsTheLineWidth)
{
    Open(640, 360);
    pars_.o_enhanced_lines = 1;
    pars_.o_line_width = 3.0f;
    Scene();
    const int row = 200;
    DrawGraphics({Dark(ColumnX(100), RowY(row)), Point(ColumnX(500), RowY(row), 255, 255, 255)});
    // With width 3 the lit rows are row-1, row and row+1, while rows two away stay black.
    for (int dy : {-1, 0, 1})
        EXPECT_FALSE(IsBlack(target_->Pixel(300, row + dy))) << dy;
    for (int dy : {-2, 2})
        EXPECT_TRUE(IsBlack(target_->Pixel(300, row + dy))) << dy;
}

TEST_F(LaserPixels, AFanFromTheCentreFillsExactlyItsQuadrant)
{
    Open(640, 360);
    pars_.o_fog_force = 1;
    pars_.o_graphics_force = 0;
    pars_.o_fog_min_int = 1.0f;
    LChanOutPars& record = table_.entries[0].records[0];
    // With the scanner at the origin, the fan's apex is the centre pixel, (320, 180) at 640 x 360.
    record.scannerPositionX = record.scannerPositionY = 0.0f;
    record.fogMinIntensity = 1.0f;
    Scene();
    renderer_.DrawFogFan(
        std::vector<LFrameOutPoint>{Point(1.0f, 0.0f, 0, 255, 0), Point(0.0f, 1.0f, 0, 255, 0)}, table_,
        out_);
    Draw();
    const int cx = 320, cy = 180;
    // A pixel just inside the apex sets the reference colour, and the other lit samples are
    // compared against it.
    const Rgb8 fan = target_->Pixel(cx + 3, cy + 3);
    EXPECT_TRUE(Near(fan, {0, int(std::lround(0.7 * 255)), 0}));
    for (const auto& [x, y] :
         {std::pair{cx + 100, cy + 2}, {cx + 2, cy + 170}, {639, 359}, {cx + 250, cy + 60}})
        EXPECT_TRUE(Near(target_->Pixel(x, y), fan)) << x << ", " << y;
    for (const auto& [x, y] :
         {std::pair{cx - 3, cy + 3}, {cx + 3, cy - 3}, {cx - 3, cy - 3}, {0, 0}, {639, 0}, {0, 359}})
        EXPECT_TRUE(IsBlack(target_->Pixel(x, y))) << x << ", " << y;
}

TEST_F(LaserPixels, GlowMarksLightTheScannersImageOnlyWhenSwitchedOn)
{
    Open(640, 360);
    pars_.o_fog_force = 1;
    LChanOutPars& record = table_.entries[0].records[0];
    record.fogOn = true;
    record.scannerPositionX = record.scannerPositionY = 0.0f;
    const int column = 400, row = 250;
    // The column offset is 400.5 - 320 = 80.5 pixels and the row offset 250.5 - 180 = 70.5 pixels,
    // each converted by the target's pixel size over its half extent.
    pars_.o_scanner_pos_x = (float(column) + 0.5f - 320.0f) * target_->PixelSize() / target_->HalfWidth();
    pars_.o_scanner_pos_y = (float(row) + 0.5f - 180.0f) * target_->PixelSize() / target_->HalfHeight();
    Scene();
    // The fan records the scanner's position, and the assertion on `ScannerPositions` below shows
    // one is recorded. Its own batches are then dropped.
    renderer_.DrawFogFan(std::vector<LFrameOutPoint>{Point(0.5f, 0.5f, 0, 255, 0)}, table_, out_);
    out_.Clear(); // only the marks are looked at

    // With this switch at zero, no mark is drawn and the recorded position is kept.
    pars_.p0x9003 = 0;
    renderer_.DrawGlowMarks(out_);
    Draw();
    EXPECT_TRUE(IsBlack(target_->Pixel(column, row)));
    ASSERT_EQ(renderer_.ScannerPositions().Count(), 1);

    // With the switch on, the mark is drawn and the recorded positions are emptied.
    pars_.p0x9003 = 1;
    renderer_.DrawGlowMarks(out_);
    Draw();
    EXPECT_EQ(renderer_.ScannerPositions().Count(), 0);
    EXPECT_TRUE(Near(target_->Pixel(column, row), {179, 255, 179}));
    const int reach = int(pars_.p0x2003); // half the mark's side, in pixels
    // Just inside the mark's corner is still lit, while two pixels past its edge in the checks
    // below is black.
    EXPECT_FALSE(IsBlack(target_->Pixel(column + reach - 1, row - reach + 1)));
    for (const auto& [dx, dy] : {std::pair{reach + 2, 0}, {0, -reach - 2}, {-reach - 2, reach + 2}})
        EXPECT_TRUE(IsBlack(target_->Pixel(column + dx, row + dy))) << dx << ", " << dy;
}

// The frame clock's drift moves the fog texture as batches are drawn: a fog batch whose
// coordinates fall on the black half of a two-texel texture shows the white half once the drift
// moves it by half the texture; another texture kind stays where its coordinates put it. The
// texture matrix is the identity again afterwards.
TEST_F(LaserPixels, TheFogDriftMovesOnlyTheFogTexture)
{
    Open(640, 360);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const uint8_t blackThenWhite[] = {0, 255};
    // Rows of 2 bytes are not 4-byte aligned, so an alignment of 1 is needed to read them as
    // given.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE8, 2, 1, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, blackThenWhite);
    // With nearest filtering, texture coordinate 0.25 reads the black texel alone and 0.75 the
    // white one, with no blending between them.
    for (GLenum filter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
        glTexParameteri(GL_TEXTURE_2D, filter, GL_NEAREST);
    const auto bindTwoTexels = [&](int32_t) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glEnable(GL_TEXTURE_2D);
    };
    struct Case
    {
        int32_t kind;
        FogDrift drift;
        bool white;
    };
    const Case cases[] = {{kFogTexture, {}, false},
                          {kFogTexture, {0.5f, 0.0f, 0.0f}, true},
                          {kBeamProfileTexture, {0.5f, 0.0f, 0.0f}, false}};
    for (const Case& c : cases) {
        out_.Begin(GlPrimitive::Quads, c.kind);
        out_.Colour({1.0f, 1.0f, 1.0f});
        // The coordinate is 0.25 on the black texel. A drift of 0.5 moves it to 0.75, on the white
        // texel, but only for `kFogTexture`.
        out_.TexCoord(0.25f, 0.25f, 0.0f);
        for (const auto& [x, y] : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}})
            out_.Vertex(x, y, 0.0f);
        out_.End();
        target_->Clear();
        // The drift is passed per submission, and the third case shows it leaves
        // `kBeamProfileTexture` unmoved.
        SubmitRenderBatches(out_.Batches(), bindTwoTexels, c.drift);
        target_->Finish();
        out_.Clear();
        EXPECT_TRUE(Near(target_->Pixel(320, 180), c.white ? Rgb8{255, 255, 255} : Rgb8{0, 0, 0})) << c.kind;
        GLfloat matrix[16] = {};
        glGetFloatv(GL_TEXTURE_MATRIX, matrix);
        // Indices 0, 5, 10 and 15 form the diagonal of the column-major 4 x 4 identity.
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(matrix[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        // The submission must also leave the matrix mode on model-view once it has finished.
        EXPECT_EQ(mode, GL_MODELVIEW);
    }
    // Drops the test's texture, so later tests start without it bound or enabled.
    glDisable(GL_TEXTURE_2D);
    glDeleteTextures(1, &texture);
}

// A generated show of one still circle of radius 0.5, read from its file at a time inside it and
// drawn through the frame cache: a ring of radius 0.5 x min(w, h) / 2 pixels around the centre.
TEST_F(LaserPixels, AStillCircleShowLandsOnItsRing)
{
    const TempFolder folder("still_circle");
    const std::filesystem::path path = folder.Path() / "show.zyl";
    ShowGeneratorOptions options;
    options.servers = 1;
    options.channelsPerServer = 1;
    // No blanking period, so the circle is drawn throughout the show.
    options.blankingPeriodS = 0;
    options.durationUs = 1000000;
    options.stillCircle = true;
    ASSERT_FALSE(GenerateShow(path.c_str(), options).Failed());
    LLaserPreviewStream stream;
    const bool opened = stream.Open(path.c_str());
    // Removing the file before asserting cleans it up even when `Open` fails. The stream is used
    // afterwards without the file on disk.
    std::filesystem::remove(path);
    ASSERT_TRUE(opened);
    // The midpoint of the show's time range lies inside its one-second span.
    const int64_t time = (stream.FirstTime() + stream.LastTime()) / 2;
    LChannelFrameCache frames;
    ShowChannelDrawing drawing;

    for (const auto& [width, height] : {std::pair{640, 360}, {360, 640}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        Open(width, height);
        // The same frame again: the new view draws it anew.
        drawing.Draw(stream, time, frames, renderer_);
        target_->Clear();
        for (int32_t channel = 0; channel < drawing.ChannelCount(); ++channel)
            SubmitRenderBatches(drawing.Batches(channel), BindNone);
        target_->Finish();
        // At 640 x 360 the radius is 0.5 × 180 = 90 pixels.
        const double radius = 0.5 * Scale();
        // Within a pixel of the ring in every direction; black well inside and outside it.
        auto litNear = [&](double x, double y) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (target_->Pixel(int(std::lround(x)) + dx, int(std::lround(y)) + dy).g > 0)
                        return true;
            return false;
        };
        // The image centre falls between pixels: (319.5, 179.5) at 640 x 360.
        const double cx = width / 2.0 - 0.5, cy = height / 2.0 - 0.5;
        for (int degrees = 0; degrees < 360; degrees += 15) {
            const double c = std::cos(degrees * std::numbers::pi / 180.0);
            const double s = std::sin(degrees * std::numbers::pi / 180.0);
            EXPECT_TRUE(litNear(cx + radius * c, cy + radius * s)) << degrees;
            // Factors of 0.8 and 1.2 give 72 and 108 pixels at radius 90, well inside and well
            // outside the ring.
            for (const double off : {0.8, 1.2})
                EXPECT_TRUE(IsBlack(target_->Pixel(int(std::lround(cx + off * radius * c)),
                                                   int(std::lround(cy + off * radius * s)))))
                    << degrees << " at " << off;
        }
        // The centre lies 90 pixels from the ring, so the circle must not fill its inside.
        EXPECT_TRUE(IsBlack(target_->Pixel(width / 2, height / 2)));
    }
}

} // namespace
