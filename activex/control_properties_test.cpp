/*
 * Drives the control's dispatch interface through the Put and Get helpers and checks how values
 * cross it: real parameters as hundredths rounded half up, text converted first, player properties
 * forwarded to the recording player, and ready-state events fired to advised sinks. The tests set
 * fields of the fixture's parameters, download, window and player directly, then read back what
 * the control reports. Several also check that refused or read-only writes leave the modified flag
 * clear.
 */
#include "activex/c_zyl_player_active_x_ctrl.h"

#include "activex/test_support/control_test_fixture.h"
#include "params/current_kwp_pars.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using ControlPropertiesTest = ControlTest;

// 37.5 given crosses as 37.5 / 100 = 0.375 in the parameter; read back, 0.375 × 100 = 37.5 rounds
// half up to 38, and the accepted write marks the control modified.
TEST_F(ControlPropertiesTest, RealParametersCrossAsHundredthsRoundedHalfUp)
{
    ASSERT_EQ(Put("FogIntensity", ZVariant::FromR4(37.5f)), S_OK);
    EXPECT_FLOAT_EQ(LCurrentKWPPars::Get().o_fog_intensity, 0.375f);
    EXPECT_EQ(Get("FogIntensity"), ZVariant::FromR4(38));
    EXPECT_TRUE(control_->IsModified());

    // Values a 32-bit real holds just below the hundredth still read as that hundredth.
    LBeamvistaPars pars = LCurrentKWPPars::Get();
    // 0.29f is stored just under 0.29, so 100 times it is just under 29; a read that truncated
    // would give 28, and 29 is expected. 0.57f likewise must read 57.
    pars.o_fog_cloud_mix = 0.29f;
    pars.o_line_width = 0.57f;
    // The copy is applied so that the control's reads see the new values; editing the copy alone
    // would change nothing they read.
    pars.ApplyToParameters(kBeamvistaAllGroups);
    EXPECT_EQ(Get("Clouds"), ZVariant::FromR4(29));
    EXPECT_EQ(Get("linewidth"), ZVariant::FromR4(57));

    // A text argument is converted first.
    ASSERT_EQ(Put("GraphicsIntensity", ZVariant::FromText("250")), S_OK);
    // The text "250" is read as 250 hundredths, so the parameter holds 2.5.
    EXPECT_FLOAT_EQ(LCurrentKWPPars::Get().o_graphics_intensity, 2.5f);
}

TEST_F(ControlPropertiesTest, NonFiniteRealsAreRefused)
{
    const float before = LCurrentKWPPars::Get().o_fog_min_int;
    // NaN and infinity are both refused with E_INVALIDARG, for a parameter and for the player
    // position alike, although no player exists here.
    for (float value : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        EXPECT_EQ(Put("FogMinIntensity", ZVariant::FromR4(value)), E_INVALIDARG);
        EXPECT_EQ(Put("PositionF", ZVariant::FromR4(value)), E_INVALIDARG);
    }
    // A refused write leaves the stored value as it was and does not mark the control modified.
    EXPECT_EQ(LCurrentKWPPars::Get().o_fog_min_int, before);
    EXPECT_FALSE(control_->IsModified());
}

TEST_F(ControlPropertiesTest, IntegerParametersAreIndependent)
{
    // Each integer parameter reads back what was put into it; writing one must not overwrite the
    // other.
    ASSERT_EQ(Put("ForceFog", ZVariant::FromI4(1)), S_OK);
    ASSERT_EQ(Put("ForceGraphics", ZVariant::FromI4(0)), S_OK);
    EXPECT_EQ(Get("ForceGraphics"), ZVariant::FromI4(0));
    EXPECT_EQ(Get("ForceFog"), ZVariant::FromI4(1));
}

TEST_F(ControlPropertiesTest, ResetOneAppliesTheDefaultsResetZeroDoesNothing)
{
    ASSERT_EQ(Put("FogIntensity", ZVariant::FromR4(250)), S_OK);
    // The save is expected to clear the flag set by the FogIntensity write, so the check after
    // Reset 0 shows that a zero reset changes neither the value nor the flag.
    control_->Save(nullptr, true, false);
    ASSERT_EQ(Put("Reset", ZVariant::FromI4(0)), S_OK);
    EXPECT_EQ(Get("FogIntensity"), ZVariant::FromR4(250));
    EXPECT_FALSE(control_->IsModified());
    // Reset 1 brings FogIntensity back to its default, read as 100, and Reset reads back 0 rather
    // than the 1 put into it.
    ASSERT_EQ(Put("Reset", ZVariant::FromI4(1)), S_OK);
    EXPECT_EQ(Get("FogIntensity"), ZVariant::FromR4(100));
    EXPECT_EQ(Get("Reset"), ZVariant::FromI4(0));
}

TEST_F(ControlPropertiesTest, LoadedIsTheReleasedShareInPercent)
{
    struct Case
    {
        uint32_t released;
        uint32_t total;
        int32_t percent;
    };
    // Released and total bytes with the expected percent: rounded half up (2 of 3 is 66.7, so 67),
    // capped at 100 when more than the total was released, 100 for any released bytes against a
    // zero total, and 0 for 0 of 0.
    for (const Case& c : {Case{0, 0, 0}, Case{0, 100, 0}, Case{37, 100, 37}, Case{1, 3, 33}, Case{2, 3, 67},
                          Case{100, 100, 100}, Case{150, 100, 100}, Case{5, 0, 100}}) {
        SCOPED_TRACE(testing::Message() << c.released << " of " << c.total);
        EXPECT_EQ(LoadedPercent(c.released, c.total), c.percent);
    }
    // The property reads the fixture download's counters, 37 of 100.
    download_->released = 37;
    download_->total = 100;
    EXPECT_EQ(Get("Loaded"), ZVariant::FromR4(37));
    // Read-only: the value given is ignored.
    EXPECT_EQ(Put("Loaded", ZVariant::FromR4(90)), S_OK);
    EXPECT_EQ(Get("Loaded"), ZVariant::FromR4(37));
    EXPECT_FALSE(control_->IsModified());
}

TEST_F(ControlPropertiesTest, BitsPerSecondReadsTheRateOnlyWhileThrottling)
{
    EXPECT_EQ(Get("BitsPerSecond"), ZVariant::FromI4(0));
    struct Case
    {
        int32_t set;
        int32_t read;
    };
    // A positive rate reads back as set; zero or a negative value reads 0.
    for (const Case& c : {Case{8000, 8000}, Case{0, 0}, Case{-5, 0}, Case{1000000000, 1000000000}}) {
        SCOPED_TRACE(c.set);
        ASSERT_EQ(Put("BitsPerSecond", ZVariant::FromI4(c.set)), S_OK);
        EXPECT_EQ(Get("BitsPerSecond"), ZVariant::FromI4(c.read));
    }
}

TEST_F(ControlPropertiesTest, WithoutAPlayerThePlayerPropertiesReadFalse)
{
    // With no player, each boolean player property reads false, and a write to it is still
    // accepted with S_OK.
    for (const char* name : {"Playing", "Muted", "Stop", "FullScreen", "StopLoad"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Get(name), ZVariant::FromBool(false));
        EXPECT_EQ(Put(name, ZVariant::FromBool(true)), S_OK);
    }
    EXPECT_EQ(Get("PositionF"), ZVariant::FromR4(0));
    EXPECT_EQ(Get("Frame"), ZVariant::FromI4(0));
    // With no URL set the ready state reads 3; unlike Loaded, a write to ReadyState is refused
    // rather than ignored.
    EXPECT_EQ(Get("ReadyState"), ZVariant::FromI4(3));
    EXPECT_EQ(Put("ReadyState", ZVariant::FromI4(4)), DISP_E_MEMBERNOTFOUND);
}

TEST_F(ControlPropertiesTest, PlayerPropertiesDriveThePlayer)
{
    // Setting a URL and showing the window makes the fixture's window create the player; the calls
    // made while doing so are cleared so that only what the writes below cause is recorded.
    ASSERT_EQ(Put("Url", ZVariant::FromText("show.zyl")), S_OK);
    ShowWindow();
    ASSERT_EQ(window_->playersMade, 1);
    player_.calls.clear();
    ASSERT_EQ(Put("Playing", ZVariant::FromBool(true)), S_OK);
    EXPECT_EQ(Get("Playing"), ZVariant::FromBool(true));
    ASSERT_EQ(Put("Stop", ZVariant::FromBool(true)), S_OK);
    EXPECT_EQ(Get("Stop"), ZVariant::FromBool(true));
    // Muted given as the text "True" is converted and reaches the player as the Mute call.
    ASSERT_EQ(Put("Muted", ZVariant::FromText("True")), S_OK);
    EXPECT_EQ(Get("Muted"), ZVariant::FromBool(true));
    // 25 hundredths seeks to fraction 0.25; a reported position of 0.125 reads as 12.5, rounded
    // half up to 13.
    ASSERT_EQ(Put("PositionF", ZVariant::FromR4(25)), S_OK);
    EXPECT_FLOAT_EQ(player_.seekFraction, 0.25f);
    player_.position = 0.125f;
    EXPECT_EQ(Get("PositionF"), ZVariant::FromR4(13));
    ASSERT_EQ(Put("Frame", ZVariant::FromI4(0)), S_OK);
    EXPECT_EQ(Get("Frame"), ZVariant::FromI4(0));
    // Any nonzero Frame value reads back as 1; both Frame writes reach the player as
    // SetSkinLayout.
    ASSERT_EQ(Put("Frame", ZVariant::FromI4(7)), S_OK);
    EXPECT_EQ(Get("Frame"), ZVariant::FromI4(1));
    ASSERT_EQ(Put("FullScreen", ZVariant::FromBool(true)), S_OK);
    EXPECT_EQ(Get("FullScreen"), ZVariant::FromBool(true));
    EXPECT_EQ(player_.calls, (std::vector<std::string>{"Play", "Stop", "Mute", "SeekFraction",
                                                       "SetSkinLayout", "SetSkinLayout"}));
}

TEST_F(ControlPropertiesTest, SettingTheUrlFiresOneReadyStateChange)
{
    Advise(sink_);
    ASSERT_EQ(Put("Url", ZVariant::FromText("a.zyl")), S_OK);
    ASSERT_EQ(Put("Url", ZVariant::FromText("b.zyl")), S_OK);
    // Two URL changes fire a single ready-state event, with value 4; the later URL is the one
    // kept, and its load is left pending.
    EXPECT_EQ(sink_.readyStates, std::vector<int32_t>{4});
    EXPECT_EQ(Get("ReadyState"), ZVariant::FromI4(4));
    EXPECT_EQ(Get("Url"), ZVariant::FromText("b.zyl"));
    EXPECT_TRUE(control_->LoadPending());
}

TEST_F(ControlPropertiesTest, ASinkMaySetTheUrlInsideTheEvent)
{
    Advise(sink_);
    Advise(otherSink_);
    // The first sink sets a new URL from inside the event; the nested write must not fire a second
    // event, so the other sink still sees exactly one.
    sink_.action = [this] { Put("Url", ZVariant::FromText("from-sink.zyl")); };
    ASSERT_EQ(Put("Url", ZVariant::FromText("page.zyl")), S_OK);
    EXPECT_EQ(Get("Url"), ZVariant::FromText("from-sink.zyl"));
    EXPECT_EQ(otherSink_.readyStates, std::vector<int32_t>{4});
}

TEST_F(ControlPropertiesTest, ASinkMayDropTheLastReferenceInsideTheEvent)
{
    Advise(sink_);
    IDispatch* control = dispatch_.Get();
    control->AddRef();
    dispatch_.Reset();
    // The action clears itself before releasing, so it cannot run again; the Release drops the
    // last reference to the control while its own Invoke is still running.
    sink_.action = [&] {
        sink_.action = nullptr;
        control->Release();
    };
    const ZVariant url = ZVariant::FromText("a.zyl");
    DISPID id = 0;
    ASSERT_EQ(control->GetIDsOfNames("Url", &id), S_OK);
    EXPECT_EQ(control->Invoke(id, kDispatchPropertyPut, std::span(&url, 1), nullptr), S_OK);
    EXPECT_EQ(sink_.readyStates, std::vector<int32_t>{4});
    // Once the control is gone, the sink's count is expected back at zero.
    EXPECT_EQ(sink_.count, 0u);
}

TEST_F(ControlPropertiesTest, VersionMethods)
{
    EXPECT_EQ(Get("GetVersion"), ZVariant::FromText("2004/06/09"));
    const uint64_t saved = ControlModuleVersion();
    // GetVersionX prints the 64-bit module version as 16 hex digits, zero-padded, as both cases
    // show.
    SetControlModuleVersion(0x0001000200030004);
    EXPECT_EQ(Get("GetVersionX"), ZVariant::FromText("0001000200030004"));
    SetControlModuleVersion(0);
    EXPECT_EQ(Get("GetVersionX"), ZVariant::FromText("0000000000000000"));
    // The saved version is restored so later tests see the module's own.
    SetControlModuleVersion(saved);
}

TEST_F(ControlPropertiesTest, UnknownNamesAndMembers)
{
    DISPID id = 0;
    // An unknown name, an unknown dispatch id and a text that is not an integer each get their own
    // error code.
    EXPECT_EQ(dispatch_->GetIDsOfNames("Volume", &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(dispatch_->Invoke(99, kDispatchPropertyGet, {}, nullptr), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(Put("ForceFog", ZVariant::FromText("lots")), DISP_E_TYPEMISMATCH);
}

} // namespace
