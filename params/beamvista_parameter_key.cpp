/*
 * Maps parameter names to registry keys; null and empty names both give the bare node name.
 */
#include "params/beamvista_parameter_key.h"

#include <cstring>

namespace {

constexpr const char* kNodeName = "Beamvista";
constexpr const char* kKeyPrefix = "Beamvista.";
constexpr const char* kOptionPrefix = "o_";

} // namespace

XAString BeamvistaParameterKey(const char* name)
{
    if (!name || !*name)
        return XAString(kNodeName);
    const size_t prefixLength = std::strlen(kOptionPrefix);
    // The match is case-sensitive and only at the start; a lone "o_" leaves an empty rest, giving
    // "Beamvista.".
    if (std::strncmp(name, kOptionPrefix, prefixLength) == 0)
        name += prefixLength;
    return kKeyPrefix + XAString(name).Replace("_", ".");
}
