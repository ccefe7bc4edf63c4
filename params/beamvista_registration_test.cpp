/*
 * Tests RegisterBeamvistaParameters in a store of the test's own: a second call changes nothing,
 * each parameter key resolves to its handler and carries a default mark, and the player's OpenGL
 * switches are applied only when a registry base is set. Some tests need a process where nothing
 * has registered yet. The fixture clears the base and then restores the handlers' defaults after
 * each test.
 */
#include "params/beamvista_registration.h"

#include <gtest/gtest.h>

#include "messaging/value_handler_to_ref.h"
#include "messaging/value_msg_to.h"
#include "params/beamvista_opengl_defaults.h"
#include "params/beamvista_param_table.h"
#include "params/beamvista_parameter_key.h"
#include "params/beamvista_parameter_objects.h"
#include "params/test_support/beamvista_test_util.h"

namespace {

constexpr int32_t kItemValue = LValueModifyMsg::kItemValue;
// Row indices in the parameter table: row 20 is the fog direction and row 23 is the ForceGeneric
// switch.
constexpr int32_t kFogDirRow = 20;
constexpr int32_t kForceGenericRow = 23;

// Some tests need a process in which nothing has registered the parameters yet, as each test
// has when the tests run one process each.
#define SKIP_WHEN_REGISTERED()                                                                               \
    if (BeamvistaParametersRegistered())                                                                     \
    GTEST_SKIP() << "needs a process of its own"

void SetFogDir(double value)
{
    LValueModifyMsgToReceiver to(BeamvistaParameterObject(kFogDirRow).AsReceiver());
    // The value goes to the handler as a record-write modify message, the same route the user
    // interface takes.
    to.SendDouble(LValueMsg::kFlagsRecordWrite, value, kItemValue);
}

double FogDir()
{
    return BeamvistaParameterObject(kFogDirRow).GetOwnerValue()->GetDouble(kItemValue);
}

class RegistrationTest : public LiveParametersTest
{
  protected:
    void TearDown() override
    {
        // The base is cleared before the defaults are put back, so later tests start without one.
        SetBeamvistaRegistryBase("");
        LiveParametersTest::TearDown();
    }

    TemporarySettingsStore store;
};

TEST_F(RegistrationTest, EveryKeyFindsItsHandlerOnce)
{
    // After the second call, each handler still has a SourceCount of 1, so the second call
    // connected nothing.
    RegisterBeamvistaParameters();
    RegisterBeamvistaParameters();
    ASSERT_TRUE(BeamvistaParametersRegistered());
    const auto table = BeamvistaParamTable();
    for (int32_t row = 0; row < kBeamvistaParamCount; ++row) {
        LValueHandler& handler = BeamvistaParameterObject(row);
        EXPECT_EQ(handler.SourceCount(), 1) << table[row].name; // its node, once
        LValueHandlerToRef ref;
        // Binding by the parameter's key must find the same handler that was registered for that
        // row.
        ref.Bind(BeamvistaParameterKey(table[row].name), nullptr);
        EXPECT_EQ(ref.GetHandler(), &handler) << table[row].name;
        EXPECT_TRUE(handler.GetOwnerValue()->IsDefaultMarked()) << table[row].name;
    }
    EXPECT_EQ(FogDir(), -70.0);
    EXPECT_TRUE(BeamvistaParameterObject(kFogDirRow).GetOwnerValue()->IsAtDefault(kItemValue));
}

TEST_F(RegistrationTest, WithoutABaseNothingIsApplied)
{
    SKIP_WHEN_REGISTERED();
    // Before registration no handler carries a default mark.
    EXPECT_FALSE(BeamvistaParameterObject(kFogDirRow).GetOwnerValue()->IsDefaultMarked());
    SetFogDir(12.0);
    RegisterBeamvistaParameters();
    // With no base set, registration leaves the value written by hand as it is.
    EXPECT_EQ(FogDir(), 12.0);
}

TEST_F(RegistrationTest, WithABaseTheStoredSwitchesOverTheDefaults)
{
    SKIP_WHEN_REGISTERED();
    for (const char* name : {"ForceGeneric", "EnhancedLines", "BeamProfile", "PolygonSmooth", "Fog3d"})
        TemporarySettingsStore::Store(kPlayerOpenGlKey, name, EncodeSettingsDword(1));
    SetFogDir(12.0);
    SetBeamvistaRegistryBase("Zyl Player"); // not registered yet: nothing applied
    EXPECT_EQ(FogDir(), 12.0);
    RegisterBeamvistaParameters();
    // Registration with a base applies the defaults: the fog direction goes back to its table
    // default of -70, while ForceGeneric takes the stored 1.
    EXPECT_EQ(FogDir(), -70.0);
    EXPECT_EQ(BeamvistaParameterObject(kForceGenericRow).GetOwnerValue()->GetInt(kItemValue), 1);
}

TEST_F(RegistrationTest, SettingTheBaseLaterAppliesUnlessItIsTheSame)
{
    RegisterBeamvistaParameters();
    TemporarySettingsStore::Store(kPlayerOpenGlKey, "ForceGeneric", EncodeSettingsDword(1));
    SetFogDir(12.0);
    SetBeamvistaRegistryBase("Zyl Player");
    // The stored key lacks four of the switches: the generic defaults are applied all the same.
    EXPECT_EQ(FogDir(), -70.0);
    EXPECT_EQ(BeamvistaParameterObject(kForceGenericRow).GetOwnerValue()->GetInt(kItemValue), 1);

    SetFogDir(12.0);
    // A base that differs only in case counts as the same one: nothing is applied, and the first
    // spelling is kept.
    SetBeamvistaRegistryBase("ZYL PLAYER");
    EXPECT_EQ(FogDir(), 12.0);
    EXPECT_EQ(std::string(BeamvistaRegistryBase().View()), "Zyl Player");
}

} // namespace
