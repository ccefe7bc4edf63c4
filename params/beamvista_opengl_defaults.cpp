/*
 * Keeps the registry base name for the beam view's settings and reads and writes six OpenGL
 * switches of LBeamvistaPars under the key base\OpenGL. Two switch tables drive both directions
 * through member pointers. Reading needs the first five switches and stops at the first one
 * missing, while the sixth falls back to off when it is absent. Writing puts all six in its own
 * order and stops at the first failure. Setting a new base name, once the parameters are
 * registered, reloads the defaults and applies them to the handlers of kBeamvistaAllGroups; with
 * an empty base, reading and writing return false at once.
 */
#include "params/beamvista_opengl_defaults.h"

#include "foundation/registry/reg_key.h"
#include "foundation/text/text_compare.h"
#include "params/beamvista_pars.h"
#include "params/beamvista_registration.h"

namespace {

constexpr const char* kOpenGlKeyName = "OpenGL";
constexpr char kKeySeparator = '\\';

// A stored switch and the record field it fills.
struct StoredSwitch
{
    const char* valueName;
    // Pointer to the byte of LBeamvistaPars that the switch fills, so one loop serves every
    // switch.
    uint8_t LBeamvistaPars::*field;
};

// Read in this order; the first five must be there.
constexpr StoredSwitch kRequiredSwitches[] = {
    {"ForceGeneric", &LBeamvistaPars::o_force_generic_opengl},
    {"EnhancedLines", &LBeamvistaPars::o_enhanced_lines},
    {"BeamProfile", &LBeamvistaPars::o_beam_profile},
    {"PolygonSmooth", &LBeamvistaPars::o_polygon_smooth},
    {"Fog3d", &LBeamvistaPars::o_fog_3d},
};
// Missing from keys written before it existed: then off.
constexpr StoredSwitch kLaterSwitch = {"EnhancedLinesBeam", &LBeamvistaPars::o_enhanced_lines_beam};

// Written in this order.
constexpr StoredSwitch kWrittenSwitches[] = {
    {"ForceGeneric", &LBeamvistaPars::o_force_generic_opengl},
    {"EnhancedLines", &LBeamvistaPars::o_enhanced_lines},
    {"EnhancedLinesBeam", &LBeamvistaPars::o_enhanced_lines_beam},
    {"BeamProfile", &LBeamvistaPars::o_beam_profile},
    {"PolygonSmooth", &LBeamvistaPars::o_polygon_smooth},
    {"Fog3d", &LBeamvistaPars::o_fog_3d},
};

XAString& RegistryBase()
{
    // A function-local static, built on first use, so the base exists before any caller needs it.
    static XAString base;
    return base;
}

bool ReadSwitch(LRegKey& key, const StoredSwitch& stored, LBeamvistaPars& pars)
{
    bool value = false;
    // A missing or unreadable value leaves the field as it was and fails the read.
    if (!key.ReadBool(stored.valueName, value))
        return false;
    // Stored as 0 or 1.
    pars.*stored.field = value ? 1 : 0;
    return true;
}

} // namespace

const XAString& BeamvistaRegistryBase()
{
    return RegistryBase();
}

void SetBeamvistaRegistryBase(const char* name)
{
    // Names that differ only in case count as the same base, and nothing is reloaded.
    if (StrEqualNoCase(name, RegistryBase().CStr()))
        return;
    RegistryBase() = name;
    if (BeamvistaParametersRegistered() && !RegistryBase().IsEmpty())
        ApplyBeamvistaOpenGlDefaults();
}

void ApplyBeamvistaOpenGlDefaults()
{
    LBeamvistaPars pars;
    pars.LoadOpenGlDefaults(); // whatever it finds, the generic defaults go to the handlers
    pars.ApplyToParameters(kBeamvistaAllGroups);
}

XAString BeamvistaOpenGlKey()
{
    XAString key = RegistryBase();
    // Adds a separator unless the base already ends in one: "Base" and "Base\" both give
    // "Base\OpenGL", and an empty base gives "OpenGL" alone.
    if (!key.IsEmpty() && key.CStr()[key.Length() - 1] != kKeySeparator)
        key += "\\";
    return key + kOpenGlKeyName;
}

bool LBeamvistaPars::ReadOpenGlDefaults()
{
    if (RegistryBase().IsEmpty())
        return false;
    LRegKey key(BeamvistaOpenGlKey().CStr(), false);
    for (const StoredSwitch& stored : kRequiredSwitches) {
        // Switches read before the missing one keep their new values.
        if (!ReadSwitch(key, stored, *this))
            return false;
    }
    // Keys that lack this switch still load, with the switch off.
    if (!ReadSwitch(key, kLaterSwitch, *this))
        this->*kLaterSwitch.field = 0;
    return true;
}

bool LBeamvistaPars::LoadOpenGlDefaults()
{
    return ReadOpenGlDefaults();
}

bool LBeamvistaPars::WriteOpenGlDefaults() const
{
    if (RegistryBase().IsEmpty())
        return false;
    LRegKey key(BeamvistaOpenGlKey().CStr(), true);
    for (const StoredSwitch& stored : kWrittenSwitches) {
        if (!key.WriteBool(stored.valueName, this->*stored.field != 0))
            return false;
    }
    return true;
}
