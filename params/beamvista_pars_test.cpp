/*
 * Checks LBeamvistaPars against its parameter table: the defaults a new record starts with,
 * SetDefaults, which blocks a group mask selects, the background accessors, Assign by mask, exact
 * comparison with IsIdentical, and the shared default record. Most checks build records directly,
 * while IsIdentical is tested by walking every table row through WithBeamvistaMember and changing
 * one field at a time.
 */
#include "params/beamvista_pars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "params/beamvista_param_table.h"

namespace {

using B = BeamvistaBlock;

TEST(LBeamvistaPars, DefaultsOfTheTable)
{
    const LBeamvistaPars pars;
    EXPECT_EQ(pars.o_graphics_force, 2);
    EXPECT_EQ(pars.o_line_width, 2.0f);
    EXPECT_EQ(pars.o_fog_cloud_mix, 0.3f);
    EXPECT_EQ(pars.o_fog_speed, 0.05f);
    EXPECT_EQ(pars.o_fog_dir, -70.0f);
    EXPECT_EQ(pars.o_fog_dir2, 20.0f);
    // Kept in single precision: 29.12 comes back widened as 29.1200008392334.
    EXPECT_EQ(pars.o_fog_rot, 29.12f);
    // The tolerance of 1e-13 is far smaller than the gap of about 8.4e-7 between 29.12 and its
    // float, so this passes only for the widened float value.
    EXPECT_NEAR(static_cast<double>(pars.o_fog_rot), 29.1200008392334, 1e-13);
    EXPECT_EQ(pars.o_enhanced_lines, 1);
    EXPECT_EQ(pars.o_polygon_smooth, 1);
    EXPECT_EQ(pars.o_sim_color_delayf, 0.85f);
    // Each background index from 0 to kBeamvistaBackgroundCount - 1 is read through a non-const
    // copy of the record.
    for (int32_t n = 0; n < kBeamvistaBackgroundCount; ++n) {
        LBeamvistaPars copy = pars;
        EXPECT_EQ(copy.BgSwitch(n), 2);
        EXPECT_EQ(copy.BgLoad(n), 0);
        EXPECT_TRUE(copy.BgFilename(n).IsEmpty());
    }
    EXPECT_EQ(pars.p0x91205, 115);
    EXPECT_EQ(pars.p0x91250, 0.0002f);
    EXPECT_EQ(pars.p0x10310, 1);
    EXPECT_EQ(pars.p0x10010, 1);
    EXPECT_EQ(pars.p0x11110, 1.0f);
}

// p0x20010 sits outside the main and simulation fields, yet it is reset as well: SetDefaults takes
// no mask.
TEST(LBeamvistaPars, SetDefaultsIgnoresEveryMask)
{
    LBeamvistaPars pars;
    pars.o_graphics_force = 0;
    pars.o_no_blending = 1;
    pars.o_bg2_filename = "bg.png";
    pars.p0x20010 = 1;
    pars.SetDefaults();
    EXPECT_EQ(pars.o_graphics_force, 2);
    EXPECT_EQ(pars.o_no_blending, 0);
    EXPECT_TRUE(pars.o_bg2_filename.IsEmpty());
    EXPECT_EQ(pars.p0x20010, 0);
}

TEST(LBeamvistaPars, MasksSelectBlocksByTheRule)
{
    struct Case
    {
        uint32_t mask;
        bool main, openGl, simulation, backgrounds, extended;
    };
    // Each row gives a mask and whether it selects the main, OpenGL, simulation, backgrounds and
    // extended blocks. For example, 0x01 selects main, simulation and backgrounds. Every row that
    // sets 0x10000 or 0x20000 leaves Extended unselected, and 0x30000 alone selects nothing.
    const Case cases[] = {
        {0xffff, true, true, true, true, true},
        {0x01, true, false, true, true, false},
        {0x10, true, false, true, false, false},
        {0x02, false, true, false, false, true},
        {0x20, false, true, false, true, true},
        // 0x20 meets the backgrounds' selector 0x21, so the rule selects them too.
        {0x10022, false, true, false, true, false},
        {0x1ffff, true, true, true, true, false},
        {0x2ffff, true, true, true, true, false},
        {0x20001, true, false, true, true, false},
        {0x30000, false, false, false, false, false},
        {0x0, false, false, false, false, false},
        {0x40, false, false, false, false, false},
    };
    // SCOPED_TRACE adds the mask in hex to any failure, so a failing row can be found.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask 0x" << std::hex << c.mask);
        EXPECT_EQ(LBeamvistaPars::SelectsBlock(c.mask, B::Main), c.main);
        EXPECT_EQ(LBeamvistaPars::SelectsBlock(c.mask, B::OpenGl), c.openGl);
        EXPECT_EQ(LBeamvistaPars::SelectsBlock(c.mask, B::Simulation), c.simulation);
        EXPECT_EQ(LBeamvistaPars::SelectsBlock(c.mask, B::Backgrounds), c.backgrounds);
        EXPECT_EQ(LBeamvistaPars::SelectsBlock(c.mask, B::Extended), c.extended);
    }
}

TEST(LBeamvistaPars, BackgroundMembersReachTheirOwnRecord)
{
    LBeamvistaPars source;
    source.o_bg1_filename = "one.bmp";
    source.o_bg3_pos_y = 7.5f;
    LBeamvistaPars copy(source);
    // Comparing addresses shows that each accessor returns the named member itself, not a copy of
    // it.
    EXPECT_EQ(&copy.BgFilename(1), &copy.o_bg1_filename);
    EXPECT_EQ(copy.BgFilename(1), "one.bmp");
    EXPECT_EQ(&copy.BgReal(kBgPosY, 3), &copy.o_bg3_pos_y);
    EXPECT_EQ(&copy.BgSwitch(2), &copy.o_bg2);
    EXPECT_EQ(&copy.BgLoad(0), &copy.o_bg0_load);
    EXPECT_EQ(&copy.BgReal(kBgIntensity, 0), &copy.o_bg0_intensity);
    // Writing through BgReal changes only the copy; the source keeps its size_x of 1.0f.
    copy.BgReal(kBgSizeX, 2) = 3.0f;
    EXPECT_EQ(copy.o_bg2_size_x, 3.0f);
    EXPECT_EQ(source.o_bg2_size_x, 1.0f);
    EXPECT_STREQ(LBeamvistaPars::BackgroundMember(kBgPosX, 1).name, "o_bg1_pos_x");
}

TEST(LBeamvistaPars, AssignCopiesOnlyTheSelectedBlocks)
{
    LBeamvistaPars other;
    other.o_graphics_force = 1;     // main
    other.o_fog_3d = 1;             // OpenGL switches
    other.o_sim_freqf = 50.0f;      // simulation
    other.o_bg0_filename = "a.png"; // backgrounds
    other.p0x91205 = 7;             // extended
    LBeamvistaPars pars;
    // Here kBeamvistaShowGroups copies the main and simulation fields and leaves the OpenGL
    // switches, backgrounds and extended fields at their defaults.
    pars.Assign(other, kBeamvistaShowGroups);
    EXPECT_EQ(pars.o_graphics_force, 1);
    EXPECT_EQ(pars.o_fog_3d, 0);
    EXPECT_EQ(pars.o_sim_freqf, 50.0f);
    EXPECT_TRUE(pars.o_bg0_filename.IsEmpty());
    EXPECT_EQ(pars.p0x91205, 115);

    // Mask 0x20 selects the OpenGL, backgrounds and extended blocks, as in the table above.
    pars.Assign(other, 0x20);
    EXPECT_EQ(pars.o_fog_3d, 1);
    // The filename is copied by sharing the other string's block, so both report the same Block().
    EXPECT_EQ(pars.o_bg0_filename.Block(), other.o_bg0_filename.Block()); // shared, not duplicated
    EXPECT_EQ(pars.p0x91205, 7);

    // Assigning a record to itself must leave its values unchanged.
    pars.Assign(pars, kBeamvistaAllGroups);
    EXPECT_EQ(pars.p0x91205, 7);
}

// Every field takes part, reals to the last bit: a change too small for IsEqual still counts.
TEST(LBeamvistaPars, IsIdenticalComparesEveryFieldExactly)
{
    const LBeamvistaPars pars;
    EXPECT_TRUE(pars.IsIdentical(LBeamvistaPars(pars)));
    // Each table row gets a record with exactly one field changed, and that record must differ in
    // both directions of the comparison.
    for (const BeamvistaParamDef& def : BeamvistaParamTable()) {
        LBeamvistaPars changed = pars;
        WithBeamvistaMember(def, [&](auto member) {
            auto& value = changed.*member;
            using Value = std::remove_reference_t<decltype(value)>;
            // A float moves up one step with nextafter toward 1e30f, a string gets a non-empty
            // name, and an integer field is incremented by one.
            if constexpr (std::is_same_v<Value, float>)
                value = std::nextafter(value, 1e30f);
            else if constexpr (std::is_same_v<Value, XAString>)
                value = "picture.png";
            else
                value = Value(value + 1);
        });
        EXPECT_FALSE(pars.IsIdentical(changed)) << def.name;
        EXPECT_FALSE(changed.IsIdentical(pars)) << def.name;
    }
    LBeamvistaPars nearly = pars;
    // One step above 2.0f still counts as nearly equal for IsEqual, but the bits differ.
    nearly.o_line_width = std::nextafter(pars.o_line_width, 3.0f);
    EXPECT_TRUE(pars.IsEqual(nearly, kBeamvistaAllGroups));
    EXPECT_FALSE(pars.IsIdentical(nearly));
}

TEST(BeamvistaDefaultPars, StartsAtTheDefaults)
{
    EXPECT_EQ(BeamvistaDefaultPars().o_fog_dir, -70.0f);
    // Both calls return the same object, so there is one shared default record.
    EXPECT_EQ(&BeamvistaDefaultPars(), &BeamvistaDefaultPars());
}

} // namespace
