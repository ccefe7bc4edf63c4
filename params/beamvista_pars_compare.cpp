// Comparing records by group mask, and the update that lets a show's settings take over only the
// values the user has not touched.
#include "params/beamvista_pars.h"

#include "messaging/doubles_nearly_equal.h"
#include "params/beamvista_param_table.h"

#include <bit>

namespace {

bool FieldsEqual(uint8_t a, uint8_t b)
{
    return a == b;
}
bool FieldsEqual(int32_t a, int32_t b)
{
    return a == b;
}
bool FieldsEqual(float a, float b)
{
    return DoublesNearlyEqual(a, b);
}
// Byte for byte and case-sensitive; the empty string holds no block, so absent equals empty.
bool FieldsEqual(const XAString& a, const XAString& b)
{
    return a == b;
}

// Floats by their bits, so that -0 and 0 differ and a NaN equals itself; the rest by value.
template <class T> bool SameBits(const T& a, const T& b)
{
    return a == b;
}
bool SameBits(float a, float b)
{
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}

} // namespace

bool LBeamvistaPars::IsEqual(const LBeamvistaPars& other, uint32_t mask) const
{
    if (&other == this)
        return true;
    for (const BeamvistaParamDef& def : BeamvistaParamTable()) {
        if (!SelectsBlock(mask, def.block))
            continue;
        if (!WithBeamvistaMember(def, [&](auto member) { return FieldsEqual(this->*member, other.*member); }))
            return false;
    }
    return true;
}

bool LBeamvistaPars::IsIdentical(const LBeamvistaPars& other) const
{
#define ZYL_BEAMVISTA_ROW(field, ...)                                                                        \
    if (!SameBits(field, other.field))                                                                       \
        return false;
#include "params/beamvista_param_list.inc"
#undef ZYL_BEAMVISTA_ROW
    return true;
}

void LBeamvistaPars::UpdateUnchanged(const LBeamvistaPars& oldPars, const LBeamvistaPars& newPars,
                                     uint32_t mask)
{
    for (const BeamvistaParamDef& def : BeamvistaParamTable()) {
        if (!SelectsBlock(mask, def.block))
            continue;
        WithBeamvistaMember(def, [&](auto member) {
            if (FieldsEqual(this->*member, oldPars.*member))
                this->*member = newPars.*member;
        });
    }
}
