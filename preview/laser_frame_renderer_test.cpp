/*
 * Drives each drawing pass of LaserFrameRenderer (graphics, fog fan, beams, beam tabs, glow marks,
 * test patterns and whole frames) with short point lists, and checks the vertices gathered in a
 * RenderBatchBuilder against a ChannelGeometry computed for the same table record. One fixture
 * holds the parameters, view, channel table, renderer and batch builder. The usual order is: edit
 * parameters, call SetScene again so the renderer sees them, clear the builder, draw, then flatten
 * the batches in order. The fog-fan pass registers scanner positions that the glow-mark pass reads
 * and then empties, so the glow test draws a fan first.
 */
#include "preview/laser_frame_renderer.h"
#include "preview/out_point.h"

#include "params/beamvista_pars.h"
#include "preview/gl_batch_submission.h"
#include "preview/texture_kind.h"
#include "show/frame.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

// Shutter and beam default to 1, so a point built without them is fully lit.
LFrameOutPoint Point(float x, float y, uint8_t r, uint8_t g, uint8_t b, float shutter = 1.0f,
                     float beam = 1.0f)
{
    return MakeOutPoint(x, y, r, g, b, shutter, beam);
}

LFrameOutPoint Dark(float x, float y)
{
    // A blanked point: no colour and both shutter and beam at 0. The tests start most lists with
    // one so that the next lit point opens a segment.
    return Point(x, y, 0, 0, 0, 0.0f, 0.0f);
}

float Distance(const RenderVertex& a, const RenderVertex& b)
{
    // Measures only in the x-y plane and ignores z, which is enough to compare lengths of vertices
    // at one depth.
    return std::hypot(a.x - b.x, a.y - b.y);
}

// One channel on a 640 x 360 view, plain lines, no speed-dependent brightness.
class PassTest : public testing::Test
{
  protected:
    // Zeroes the scanner position of every cell's first record, so fog and beam vertices on the
    // scanner side sit at the origin. It then applies the scene, so a test that changes nothing
    // can draw straight away.
    PassTest()
    {
        pars_.o_simulate = 0;
        pars_.o_enhanced_lines = 0;
        for (LChanOutParsPair& cell : table_.entries)
            cell.records[0].scannerPositionX = cell.records[0].scannerPositionY = 0.0f;
        Scene();
    }
    // The fog drift is zero here. Tests that edit pars_ call this again before drawing so the draw
    // follows the edit.
    void Scene() { renderer_.SetScene(pars_, view_, FogDrift{}); }
    // The first record of the first cell, which the points used here draw with by default.
    LChanOutPars& Record() { return table_.entries[0].records[0]; }
    // The geometry the renderer should be using for that record, so the expected positions come
    // from the same PlaneX, ScreenX and depth values.
    ChannelGeometry Geometry() { return ComputeChannelGeometry(pars_, view_, table_.entries[0], Record()); }
    // A white segment across the middle, from a dark start.
    std::vector<RenderVertex> DrawSegment()
    {
        // Re-applies the scene first, so parameter edits made just before a DrawSegment call take
        // effect.
        Scene();
        // Clears earlier batches so the returned vertices come only from this segment.
        out_.Clear();
        const std::vector<LFrameOutPoint> points = {Dark(-0.5f, 0.0f), Point(0.5f, 0.0f, 255, 255, 255)};
        renderer_.DrawGraphics(points, 1.0f, table_, out_);
        return Vertices();
    }
    std::vector<RenderVertex> Vertices()
    {
        std::vector<RenderVertex> all;
        // Concatenates batches in their emitted order, so indices into the result follow the draw
        // order.
        for (const RenderBatch& batch : out_.Batches())
            all.insert(all.end(), batch.vertices.begin(), batch.vertices.end());
        return all;
    }

    LBeamvistaPars pars_;
    // With a pixel size of 2/640, 640 pixels span a width of 2. The second value, 0.5625, is
    // 360/640, which gives the 640 x 360 view.
    SceneView view_{1.0f, 0.5625f, 2.0f / 640.0f};
    LChanOutParsTable table_;
    LaserFrameRenderer renderer_;
    RenderBatchBuilder out_;
};

using GraphicsPass = PassTest;

TEST_F(GraphicsPass, ColourIsCombinedThenNormalisedByItsLargestComponent)
{
    // record is the record's graphicsIntensity, parameter is o_graphics_intensity, and r and g are
    // the expected red and green.
    struct Case
    {
        float record, parameter;
        float r, g;
    };
    // In the first case 0.5 x 2 gives 1, and the 200/100 colour is expected as red 1 with green
    // half of it. In the second case 0.5 x 0.5 gives 0.25, and the expected 50/255 and 25/255 are
    // 200 and 100 times that 0.25.
    const Case cases[] = {{0.5f, 2.0f, 1.0f, 0.5f}, {0.5f, 0.5f, 50.0f / 255.0f, 25.0f / 255.0f}};
    for (const Case& c : cases) {
        Record().graphicsIntensity = c.record;
        pars_.o_graphics_intensity = c.parameter;
        Scene();
        out_.Clear();
        const std::vector<LFrameOutPoint> points = {Dark(-0.5f, 0.0f), Point(0.5f, 0.0f, 200, 100, 0)};
        renderer_.DrawGraphics(points, 1.0f, table_, out_);
        const std::vector<RenderVertex> v = Vertices();
        // Two vertices: one line from the dark start to the lit point.
        ASSERT_EQ(v.size(), 2u);
        for (const RenderVertex& vertex : v) {
            EXPECT_FLOAT_EQ(vertex.r, c.r);
            EXPECT_FLOAT_EQ(vertex.g, c.g);
            EXPECT_EQ(vertex.b, 0.0f);
        }
    }
}

TEST_F(GraphicsPass, SegmentsLieOnTheGraphicsPlaneWithTheRampsAtTheirEnds)
{
    // The lit point has shutter 0.25 and beam 1.0.
    const std::vector<LFrameOutPoint> points = {Dark(-0.5f, 0.25f),
                                                Point(0.5f, -0.25f, 255, 0, 0, 0.25f, 1.0f)};
    renderer_.DrawGraphics(points, 1.0f, table_, out_);
    ASSERT_EQ(out_.Batches().size(), 1u);
    EXPECT_EQ(out_.Batches()[0].primitive, GlPrimitive::Lines);
    EXPECT_EQ(out_.Batches()[0].textureKind, kNoTexture);
    const std::vector<RenderVertex> v = Vertices();
    ASSERT_EQ(v.size(), 2u);
    const ChannelGeometry geo = Geometry();
    const float step = 1.0f / 65536.0f; // the points' rounding to 16 bits
    EXPECT_NEAR(v[0].x, geo.PlaneX(-0.5f), step);
    EXPECT_NEAR(v[1].y, geo.PlaneY(-0.25f), step);
    EXPECT_EQ(v[0].z, geo.depth);
    // The start vertex takes the lit point's shutter value and the end vertex its beam value. Both
    // are scaled by the 0.7 factor these tests expect under their default settings.
    EXPECT_FLOAT_EQ(v[0].r, 0.25f * 0.7f);
    EXPECT_FLOAT_EQ(v[1].r, 0.7f);
}

TEST_F(PassTest, ForcesAndChannelSwitchesDecideWhichRecordsDraw)
{
    struct Pass
    {
        const char* name;
        // Pointers to members let one loop cover both passes: each entry names its force parameter
        // and the record switch it works with.
        int32_t LBeamvistaPars::*force;
        bool LChanOutPars::*channelSwitch;
    };
    const Pass passes[] = {{"graphics", &LBeamvistaPars::o_graphics_force, &LChanOutPars::graphicsOn},
                           {"fog", &LBeamvistaPars::o_fog_force, &LChanOutPars::fogOn}};
    const std::vector<LFrameOutPoint> points = {Dark(-0.5f, 0.0f), Point(0.5f, 0.0f, 255, 255, 255)};
    for (const Pass& pass : passes) {
        for (int32_t force : {0, 1, 2}) {
            for (bool on : {false, true}) {
                pars_.*pass.force = force;
                Record().*pass.channelSwitch = on;
                Scene();
                out_.Clear();
                // The pass is told apart by its member pointer, which selects the matching draw
                // call.
                if (pass.force == &LBeamvistaPars::o_graphics_force)
                    renderer_.DrawGraphics(points, 1.0f, table_, out_);
                else
                    renderer_.DrawFogFan(points, table_, out_);
                // The expectation encodes the rule: force 0 draws nothing, force 1 draws whatever
                // the switch says, and force 2 draws only when the record's switch is on.
                EXPECT_EQ(!Vertices().empty(), force == 1 || (force == 2 && on))
                    << pass.name << " force " << force << " switch " << on;
            }
        }
    }
}

TEST_F(GraphicsPass, IntensitiesAtOrBelowAThousandthSuppressTheRecord)
{
    // The cut-off is inclusive: 0.001 draws nothing while 0.0011 draws.
    for (const auto& [intensity, draws] : {std::pair{0.001f, false}, {0.0011f, true}}) {
        Record().graphicsIntensity = intensity;
        EXPECT_EQ(!DrawSegment().empty(), draws) << intensity;
    }
}

TEST_F(GraphicsPass, PointsOutsideTheTableUseItsFirstCellAndBothRecordsDraw)
{
    // Only the first cell's first record stays enabled, so any drawing that appears shows which
    // cell was chosen.
    for (LChanOutParsPair& cell : table_.entries)
        cell.records[0].enabled = false;
    table_.entries[0].records[0].enabled = true;
    // A copy of the enabled record, so both records of the first cell can draw.
    table_.entries[0].records[1] = table_.entries[0].records[0];
    std::vector<LFrameOutPoint> points = {Dark(-0.5f, 0.0f), Point(0.5f, 0.0f, 255, 255, 255)};
    for (LFrameOutPoint& pt : points) {
        // Channel 7 with sub-channel 20 is outside the table. It falls back to the first cell, and
        // its two records give two lines, that is four vertices.
        pt.channel = 7;
        pt.subChannel = 20;
    }
    renderer_.DrawGraphics(points, 1.0f, table_, out_);
    EXPECT_EQ(Vertices().size(), 4u);

    out_.Clear();
    for (LFrameOutPoint& pt : points) {
        // Channel 1, sub-channel 0 is inside the table, and its cell's first record is disabled,
        // so nothing is drawn.
        pt.channel = 1;
        pt.subChannel = 0;
    }
    renderer_.DrawGraphics(points, 1.0f, table_, out_);
    EXPECT_TRUE(Vertices().empty());
}

TEST_F(GraphicsPass, ABlankedJumpStaysDarkAndEachDwellBecomesADot)
{
    // Each lit point sits exactly where the dark point before it stood: the blanked jump between
    // the pairs adds nothing, and each lit point becomes a short dot.
    const std::vector<LFrameOutPoint> points = {Dark(-0.5f, 0.0f), Point(-0.5f, 0.0f, 255, 255, 255),
                                                Dark(0.5f, 0.0f), Point(0.5f, 0.0f, 255, 255, 255)};
    renderer_.DrawGraphics(points, 1.0f, table_, out_);
    const std::vector<RenderVertex> v = Vertices();
    ASSERT_EQ(v.size(), 4u);
    const ChannelGeometry geo = Geometry();
    // One line width in pixels, scaled by 1 - depth so that on the graphics plane it covers the
    // same width seen from the eye.
    const float dot = view_.pixelSize * (1.0f - geo.depth) * pars_.o_line_width; // on the plane
    for (size_t i = 0; i < v.size(); i += 2) {
        EXPECT_NEAR(Distance(v[i], v[i + 1]), dot, 1e-6);
        // Each dot is centred on its point: the first on -0.5, the second on 0.5.
        EXPECT_NEAR((v[i].x + v[i + 1].x) * 0.5f, geo.PlaneX(i == 0 ? -0.5f : 0.5f), 1e-4);
    }
}

TEST_F(GraphicsPass, ADotGivesWayToSegmentsOnceThePointsLeaveIt)
{
    // Starts dark at 0, then lit steps of 0.1 out to 0.4. This gives four line pieces (eight
    // vertices), and only the last ones are whole segments between moving points.
    std::vector<LFrameOutPoint> points = {Dark(0.0f, 0.0f)};
    for (int i = 1; i <= 4; ++i)
        points.push_back(Point(0.1f * float(i), 0.0f, 255, 0, 0));
    renderer_.DrawGraphics(points, 1.0f, table_, out_);
    const std::vector<RenderVertex> v = Vertices();
    ASSERT_EQ(v.size(), 8u);
    const ChannelGeometry geo = Geometry();
    // The last pair spans 0.3 to 0.4, that is 0.1 scaled to the plane.
    EXPECT_NEAR(Distance(v[6], v[7]), 0.1f * geo.scaleX, 1e-4);
}

TEST_F(GraphicsPass, SlowPointsAreBrightenedWithinTheLimits)
{
    // Turns on speed-dependent brightness, which the fixture otherwise switches off.
    pars_.o_simulate = 1;
    pars_.o_sim_intensity = 1;
    Scene();
    struct Case
    {
        float speed, scale, factor;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The factors match scale / speed held between 0.5 and 4. For example, 2 / 1 gives 2, 1 / 100
    // gives 0.01 and is raised to 0.5, and 1 / 0 goes to the upper limit of 4. A speed of 0 with
    // scale 0, or a NaN speed, also gives 4.
    const Case cases[] = {{0.0f, 0.0f, 4.0f}, {nan, 1.0f, 4.0f},  {0.0f, 1.0f, 4.0f},
                          {1.0f, 2.0f, 2.0f}, {1.0f, 1.0f, 1.0f}, {100.0f, 1.0f, 0.5f}};
    for (const Case& c : cases) {
        out_.Clear();
        std::vector<LFrameOutPoint> points = {Point(-0.5f, 0.0f, 51, 0, 0, 0.0f, 0.0f),
                                              Point(0.5f, 0.0f, 51, 0, 0)};
        // The start point is unlit, yet its vertex is expected to carry the same factor, since
        // both points have the same speed.
        points[0].red = 0;
        for (LFrameOutPoint& pt : points)
            pt.speed = c.speed;
        renderer_.DrawGraphics(points, c.scale, table_, out_);
        const std::vector<RenderVertex> v = Vertices();
        ASSERT_EQ(v.size(), 2u);
        // 51/255 is 0.2, times the usual 0.7, times the case's factor.
        EXPECT_FLOAT_EQ(v[1].r, 0.2f * 0.7f * c.factor) << c.speed << " / " << c.scale;
        EXPECT_FLOAT_EQ(v[0].r, 0.2f * 0.7f * c.factor) << "the previous point's factor";
    }
}

TEST_F(GraphicsPass, EnhancedLinesAreQuadsOfTheLineWidthDrawnRepeatedly)
{
    pars_.o_enhanced_lines = 1;
    pars_.o_beam_profile = 0;
    pars_.o_line_width = 3.0f;
    // p0x10010 = 2 gives two copies of the quad (eight vertices), each at half brightness, as the
    // 0.7 / 2 below expects.
    pars_.p0x10010 = 2;
    const std::vector<RenderVertex> v = DrawSegment();
    ASSERT_EQ(out_.Batches().size(), 1u);
    EXPECT_EQ(out_.Batches()[0].primitive, GlPrimitive::Quads);
    ASSERT_EQ(v.size(), 8u);
    const ChannelGeometry geo = Geometry();
    // Three pixels wide as seen from the eye.
    EXPECT_NEAR(Distance(v[0], v[1]) / (1.0f - geo.depth), 3.0f * view_.pixelSize, 1e-6);
    EXPECT_FLOAT_EQ(v[0].r, 0.7f / 2.0f);
}

TEST_F(GraphicsPass, TheBeamProfileGivesTextureAcrossAndCapsAtTheEnds)
{
    pars_.o_enhanced_lines = 1;
    pars_.o_beam_profile = 1;
    // With both of these set, the segment gets a cap at each end: three quads, twelve vertices.
    pars_.p0x21080 = 1;
    pars_.p0x21090 = 1;
    const std::vector<RenderVertex> v = DrawSegment();
    ASSERT_EQ(out_.Batches().size(), 1u);
    EXPECT_EQ(out_.Batches()[0].textureKind, kBeamProfileTexture);
    ASSERT_EQ(v.size(), 12u);
    // s runs along the line through the caps, from 0 at the start cap's outer edge to 1 at the end
    // cap's outer edge. t runs across the line, at 1 on one side and 0 on the other.
    EXPECT_EQ(v[0].s, 0.0f);  // start cap's outer edge
    EXPECT_EQ(v[2].s, 0.25f); // at the start
    EXPECT_EQ(v[4].s, 0.5f);  // along the axis
    EXPECT_EQ(v[4].t, 1.0f);
    EXPECT_EQ(v[5].t, 0.0f);
    EXPECT_EQ(v[11].s, 1.0f); // end cap's outer edge
    // The caps reach beyond the ends: the start cap to the left of the -0.5 start, the end cap to
    // the right of the 0.5 end.
    EXPECT_LT(v[0].x, v[4].x);
    EXPECT_GT(v[11].x, v[7].x);
}

TEST_F(GraphicsPass, UndefinedSizeRatioDrawsNoEnhancedLines)
{
    pars_.o_enhanced_lines = 1;
    // With both sizes at 0 their ratio is 0/0, and the enhanced-line pass then draws nothing.
    pars_.o_graphics_size_x = pars_.o_graphics_size_y = 0.0f;
    EXPECT_TRUE(DrawSegment().empty());
}

using FogFanPass = PassTest;

TEST_F(FogFanPass, EachLitPointAddsATriangleFromTheScannerToTheScreen)
{
    pars_.o_fog_force = 1;
    Scene();
    // Two lit points give two triangles. Each triangle runs from the scanner to the previous
    // screen point and on to the current one.
    const std::vector<LFrameOutPoint> points = {Point(1.0f, 0.0f, 0, 255, 0), Point(0.0f, 1.0f, 0, 255, 0)};
    renderer_.DrawFogFan(points, table_, out_);
    ASSERT_EQ(out_.Batches().size(), 1u);
    EXPECT_EQ(out_.Batches()[0].primitive, GlPrimitive::Triangles);
    EXPECT_EQ(out_.Batches()[0].textureKind, kFogTexture);
    const std::vector<RenderVertex> v = Vertices();
    ASSERT_EQ(v.size(), 6u);
    const ChannelGeometry geo = Geometry();
    // v[0] is the scanner corner at depth 0, and v[1] a screen corner at depth 1.
    EXPECT_EQ(v[0].z, 0.0f);
    EXPECT_EQ(v[0].x, geo.scannerX);
    EXPECT_EQ(v[1].z, 1.0f);
    EXPECT_EQ(v[1].x, geo.screenOffsetX); // from the origin, where every record starts
    EXPECT_NEAR(v[5].y, geo.ScreenY(1.0f), 1e-4);
    // Brightness falls from fogIntensity at the scanner to fogMinIntensity on the screen.
    EXPECT_FLOAT_EQ(v[0].g, geo.fogIntensity);
    EXPECT_FLOAT_EQ(v[1].g, geo.fogMinIntensity);
    // The scanner registered with the fan's brightest colour.
    ASSERT_EQ(renderer_.ScannerPositions().Count(), 1);
    EXPECT_FLOAT_EQ(renderer_.ScannerPositions()[0].maxGreen, geo.fogIntensity);
}

TEST_F(FogFanPass, QuadsAndSubdivisionsFollowTheSwitches)
{
    pars_.o_fog_force = 1;
    // p0x10300 = 1 turns each lit point into a quad (four vertices) instead of a triangle.
    pars_.p0x10300 = 1;
    Scene();
    const std::vector<LFrameOutPoint> points = {Point(1.0f, 0.0f, 255, 0, 0, 0.25f, 1.0f)};
    renderer_.DrawFogFan(points, table_, out_);
    std::vector<RenderVertex> v = Vertices();
    ASSERT_EQ(v.size(), 4u);
    const ChannelGeometry geo = Geometry();
    // The point's shutter value, 0.25, scales one scanner-side corner, and its beam value, 1,
    // scales the other.
    EXPECT_FLOAT_EQ(v[0].r, 0.25f * geo.fogIntensity);
    EXPECT_FLOAT_EQ(v[1].r, geo.fogIntensity);
    // Two vertices at depth 0 sum to 0, which puts both quad corners on the scanner side.
    EXPECT_EQ(v[0].z + v[1].z, 0.0f);

    pars_.p0x10300 = 0;
    // Four subdivisions split the fan piece into four triangles (twelve vertices). The screen-side
    // brightness steps from the shutter value 0.25 towards the beam value 1: 0.4375 is a quarter
    // of the way, 0.25 + 0.75 / 4.
    pars_.p0x10310 = 4;
    Scene();
    out_.Clear();
    renderer_.DrawFogFan(points, table_, out_);
    v = Vertices();
    ASSERT_EQ(v.size(), 12u);
    EXPECT_FLOAT_EQ(v[1].r, 0.25f * geo.fogMinIntensity);
    EXPECT_FLOAT_EQ(v[2].r, 0.4375f * geo.fogMinIntensity);
    // The last vertex lands on the lit point itself.
    EXPECT_NEAR(v[11].x, geo.ScreenX(1.0f), 1e-4);
}

// The drift is left to the texture matrix (TextureOffset): the vertices are the same whatever
// it is, so a channel's vertices stay good while the fog drifts.
TEST_F(FogFanPass, FogTextureCoordinatesLeaveTheDriftToTheTextureMatrix)
{
    pars_.o_fog_force = 1;
    pars_.o_fog_rot = 0.0f;
    const FogDrift drift{0.25f, 0.5f, 0.75f};
    // A non-zero drift, to show that the vertices below do not depend on it.
    renderer_.SetScene(pars_, view_, drift);
    const std::vector<LFrameOutPoint> points = {Point(1.0f, 0.0f, 255, 0, 0)};
    renderer_.DrawFogFan(points, table_, out_);
    const std::vector<RenderVertex> v = Vertices();
    ASSERT_EQ(v.size(), 3u);
    // The scanner vertex: depth 0 at the origin.
    EXPECT_EQ(v[0].s, 0.0f);
    EXPECT_EQ(v[0].t, 0.0f);
    EXPECT_EQ(v[0].p, 0.0f);
    // A screen vertex: depth 1 along the depth direction (2, 0, 0), x across.
    EXPECT_FLOAT_EQ(v[2].s, 2.0f);
    EXPECT_NEAR(v[2].p, v[2].x, 1e-6);

    // The renderer keeps the drift as given, for the texture matrix.
    EXPECT_EQ(renderer_.Drift().y, 0.5f);
    // The fog texture's offset is the drift itself, component for component.
    const FogTexCoord fogOffset = TextureOffset(kFogTexture, renderer_.Drift());
    EXPECT_EQ(fogOffset.s, 0.25f);
    EXPECT_EQ(fogOffset.t, 0.5f);
    EXPECT_EQ(fogOffset.p, 0.75f);
    // Every other texture kind gets a zero offset, so the drift moves only the fog.
    for (int32_t kind : {kNoTexture, kBeamProfileTexture, kGlowTexture, kShowPictureTextureFirst}) {
        const FogTexCoord none = TextureOffset(kind, drift);
        EXPECT_EQ(none.s + none.t + none.p, 0.0f) << kind;
    }

    // The same draw with zero drift must give byte-identical vertices.
    renderer_.SetScene(pars_, view_, FogDrift{});
    out_.Clear();
    renderer_.DrawFogFan(points, table_, out_);
    const std::vector<RenderVertex> still = Vertices();
    ASSERT_EQ(still.size(), v.size());
    EXPECT_EQ(std::memcmp(still.data(), v.data(), v.size() * sizeof(RenderVertex)), 0);
}

TEST_F(FogFanPass, ARecordWithNonFiniteValuesDrawsNothingAndRegistersNoScanner)
{
    pars_.o_fog_force = 1;
    Scene();
    // A NaN in the scanner position makes the record unusable for both the fog and the beam pass,
    // so no scanner is registered either.
    Record().scannerPositionX = std::numeric_limits<float>::quiet_NaN();
    const std::vector<LFrameOutPoint> points = {Point(1.0f, 0.0f, 255, 0, 0)};
    renderer_.DrawFogFan(points, table_, out_);
    renderer_.DrawBeams(points, table_, out_);
    EXPECT_TRUE(Vertices().empty());
    EXPECT_EQ(renderer_.ScannerPositions().Count(), 0);
}

using BeamPass = PassTest;

TEST_F(BeamPass, ADwellIsOneBeamFromTheScannerToItsScreenPoint)
{
    // Beams need fog and beam detection both forced on.
    pars_.o_fog_force = 1;
    pars_.o_beam_detect_force = 1;
    Scene();
    // Eight copies of one point form a dwell. Seven of them are counted, which is more than the
    // repeat of 5, so one beam is drawn.
    std::vector<LFrameOutPoint> points(8, Point(0.5f, 0.25f, 255, 0, 0));
    renderer_.DrawBeams(points, table_, out_);
    ASSERT_EQ(out_.Batches().size(), 1u);
    EXPECT_EQ(out_.Batches()[0].primitive, GlPrimitive::Lines);
    const std::vector<RenderVertex> v = Vertices();
    ASSERT_EQ(v.size(), 2u);
    const ChannelGeometry geo = Geometry();
    EXPECT_EQ(v[0].z, 0.0f);
    EXPECT_EQ(v[1].z, 1.0f);
    EXPECT_NEAR(v[1].x, geo.ScreenX(0.5f), 1e-4);
    // Beam colours are clamped at 1, from beamIntensity at the scanner to beamMinIntensity at the
    // screen.
    EXPECT_FLOAT_EQ(v[0].r, std::min(1.0f, geo.beamIntensity));
    EXPECT_FLOAT_EQ(v[1].r, std::min(1.0f, geo.beamMinIntensity));

    out_.Clear();
    points.resize(6); // 5 counted points: not more than the repeat of 5
    renderer_.DrawBeams(points, table_, out_);
    EXPECT_TRUE(Vertices().empty());
}

TEST_F(BeamPass, NeedsFogAndBeamDetection)
{
    const std::vector<LFrameOutPoint> points(10, Point(0.5f, 0.25f, 255, 0, 0));
    // Each pair leaves one of the two off. Force 2 defers to the record's switch, which is off by
    // default.
    for (const auto& [fog, detect] : {std::pair{0, 1}, {1, 0}, {2, 1}}) {
        pars_.o_fog_force = fog;
        pars_.o_beam_detect_force = detect;
        Scene();
        out_.Clear();
        renderer_.DrawBeams(points, table_, out_);
        EXPECT_TRUE(Vertices().empty()) << fog << " " << detect; // the record's fog is off
    }
}

using BeamTabPass = PassTest;

LFrameImageEntry Entry(int16_t shape, int16_t x = 0, int16_t y = 0)
{
    // A red entry pointing at image shape `shape`, with its position given in 16-bit units.
    LFrameImageEntry entry;
    entry.red = 255;
    entry.imageId = shape;
    entry.x = x;
    entry.y = y;
    return entry;
}

TEST_F(BeamTabPass, ShapesAreWalkedFromTheScannerOverTheirVertices)
{
    pars_.o_beam_tab_force = 1;
    Scene();
    const ChannelGeometry geo = Geometry();
    struct Case
    {
        int32_t kind;
        int16_t shape;
        size_t segments;
    };
    // kind is the record's beamTabKind, shape is the entry's image id, and segments is the number
    // of expected lines.
    const Case cases[] = {
        {2, 0, 1},   // straight up
        {2, 11, 8},  // the lower sweep
        {1, 11, 1},  // replaced by a single beam in the first kind
        {2, 16, 0},  // marked as drawing nothing
        {2, 100, 0}, // no such shape
        {2, -1, 1},  // no shape: to the entry's point
        {0, 11, 1},  // no table: to the entry's point
    };
    for (const Case& c : cases) {
        Record().beamTabKind = c.kind;
        out_.Clear();
        // The entry's y of -16384 is expected below as -0.5 where the walk goes straight to the
        // entry's point.
        const std::vector<LFrameImageEntry> entries = {Entry(c.shape, 16384, -16384)};
        renderer_.DrawBeamTabs(entries, table_, out_);
        const std::vector<RenderVertex> v = Vertices();
        ASSERT_EQ(v.size(), 2 * c.segments) << c.kind << " " << c.shape;
        if (v.empty())
            continue;
        // Every walk starts at the scanner, and all its vertices lie at depth 0.
        EXPECT_EQ(v[0].x, geo.scannerX);
        for (const RenderVertex& vertex : v)
            EXPECT_EQ(vertex.z, 0.0f);
        if (c.shape == 0) {
            EXPECT_FLOAT_EQ(v[1].y, 0.5f * view_.halfHeight);
        }
        if (c.shape < 0 || c.kind == 0) {
            EXPECT_FLOAT_EQ(v[1].y, -0.5f);
        }
        // Each segment starts where the previous one ended, so the lines form one continuous path.
        for (size_t k = 2; k < v.size(); k += 2)
            EXPECT_EQ(v[k].x, v[k - 1].x); // one walk
    }
}

TEST_F(BeamTabPass, TheSecondRecordDrawsOnlyTheFirstSegmentAfterTheFirst)
{
    pars_.o_beam_tab_force = 1;
    Scene();
    Record().beamTabKind = 2;
    // The second record is a copy of the first, so both would draw shape 11.
    table_.entries[0].records[1] = Record();
    const std::vector<LFrameImageEntry> entries = {Entry(11)};
    renderer_.DrawBeamTabs(entries, table_, out_);
    // The first record draws all 8 segments, and the second adds only its first segment.
    EXPECT_EQ(Vertices().size(), 2u * (8 + 1));

    out_.Clear();
    // records[1] was copied before this edit and keeps its intensity, so it is now the only record
    // that draws, and it draws all 8.
    Record().beamTabIntensity = 0.0f; // the first fails its checks: the second draws all
    renderer_.DrawBeamTabs(entries, table_, out_);
    EXPECT_EQ(Vertices().size(), 2u * 8);
}

using ScenePatterns = PassTest;

TEST_F(ScenePatterns, GlowMarksAppearAtLitScannersAndEmptyTheList)
{
    pars_.o_fog_force = 1;
    Scene();
    const std::vector<LFrameOutPoint> points = {Point(1.0f, 0.0f, 255, 0, 0)};
    // Drawing a lit fog fan registers the scanner that the glow marks then use.
    renderer_.DrawFogFan(points, table_, out_);
    out_.Clear();

    // With p0x9003 at 0 no glow is drawn, and the scanner list stays as it was.
    pars_.p0x9003 = 0;
    renderer_.DrawGlowMarks(out_);
    EXPECT_TRUE(out_.Batches().empty());
    EXPECT_EQ(renderer_.ScannerPositions().Count(), 1);

    pars_.p0x9003 = 1;
    renderer_.DrawGlowMarks(out_);
    ASSERT_EQ(out_.Batches().size(), 1u);
    EXPECT_EQ(out_.Batches()[0].textureKind, kGlowTexture);
    const std::vector<RenderVertex> v = Vertices();
    ASSERT_EQ(v.size(), 12u);
    // The glow square reaches half a side, pixelSize x p0x2003, on each side of the scanner.
    const float half = view_.pixelSize * pars_.p0x2003;
    const ChannelGeometry geo = Geometry();
    EXPECT_FLOAT_EQ(v[0].x, geo.scannerX - half);
    EXPECT_FLOAT_EQ(v[2].y, geo.scannerY + half);
    // Each component raised to half the largest.
    EXPECT_FLOAT_EQ(v[0].g, v[0].r * 0.5f);
    // Drawing the glow marks empties the list, so the next frame starts with no scanners.
    EXPECT_EQ(renderer_.ScannerPositions().Count(), 0);
}

TEST_F(ScenePatterns, TheTestCircleIsAYellowRingOfRadiusOneInTheDefaultGeometry)
{
    // Both patterns draw with the renderer's default geometry, not with a table record.
    renderer_.ResetChannelDefaults();
    renderer_.DrawTestCircle(out_);
    ASSERT_EQ(out_.Batches().size(), 2u);
    // The first batch holds 380 triangles; the ring holds 380 line segments.
    EXPECT_EQ(out_.Batches()[0].vertices.size(), 3u * 380);
    const RenderBatch& ring = out_.Batches()[1];
    ASSERT_EQ(ring.vertices.size(), 2u * 380);
    const ChannelGeometry& geo = renderer_.DefaultGeometry();
    for (const RenderVertex& v : ring.vertices) {
        // Each ring vertex is mapped back through the default offset and scale, where it lies at
        // distance 1 from the centre.
        EXPECT_NEAR(std::hypot((v.x - geo.offsetX) / geo.scaleX, (v.y - geo.offsetY) / geo.scaleY), 1.0f,
                    1e-4);
        EXPECT_EQ(v.b, 0.0f);
        EXPECT_EQ(v.r, v.g);
    }
}

TEST_F(ScenePatterns, TheTestPlaneSweepsAndTurnsAtTheEdge)
{
    renderer_.ResetChannelDefaults();
    // Only clears the builder; the vertices it returns are discarded.
    auto lineX = [&]() {
        out_.Clear();
        return Vertices();
    };
    lineX();
    // The argument 50 maps to 0.5, so the plane is drawn as a vertical line at x = 0.5.
    renderer_.DrawTestPlane(50.0f, out_); // v = 0.5
    std::vector<RenderVertex> v = Vertices();
    ASSERT_EQ(v.size(), 3u * 100);
    const ChannelGeometry& geo = renderer_.DefaultGeometry();
    EXPECT_NEAR(v[2].x, geo.ScreenX(0.5f), 1e-4); // a vertical line
    EXPECT_NEAR(v[299].x, geo.ScreenX(0.5f), 1e-4);
    lineX();
    // The argument 60 would map past 1, so the sweep wraps to -1 and switches to a horizontal
    // line.
    renderer_.DrawTestPlane(60.0f, out_); // past 1: restarts at -1, horizontal
    v = Vertices();
    ASSERT_EQ(v.size(), 3u * 100);
    EXPECT_NEAR(v[2].y, geo.ScreenY(-1.0f), 1e-4);
    EXPECT_NEAR(v[299].y, geo.ScreenY(-1.0f), 1e-4);
}

TEST_F(PassTest, AnEmptyFrameDrawsNothing)
{
    const LFrame empty{};
    // An empty frame with a null second argument must give no batches and register no scanner.
    renderer_.DrawLaserFrames(empty, nullptr, out_);
    EXPECT_TRUE(out_.Batches().empty());
    EXPECT_EQ(renderer_.ScannerPositions().Count(), 0);
}

} // namespace
