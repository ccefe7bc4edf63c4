/*
 * Prepares the cached values that FogCoordinates::At reads for every vertex, taking them from the
 * parameters of the coming frame.
 */
#include "preview/fog_coordinates.h"

#include "params/beamvista_pars.h"

#include <cmath>
#include <numbers>

void FogCoordinates::Prepare(const LBeamvistaPars& pars)
{
    if (pars.o_fog_rot != rotationSeen_) {
        rotationSeen_ = pars.o_fog_rot;
        // Degrees to radians. For example, o_fog_rot = 90 gives cos ≈ 0 and sin = 1.
        const double radians = double(rotationSeen_) * std::numbers::pi / 180.0;
        cosRotation_ = float(std::cos(radians));
        sinRotation_ = float(std::sin(radians));
    }
    // These four values are copied on every frame, unlike the rotation.
    grain_ = pars.p0x91211;
    depthScale_ = pars.p0x91214;
    stretchS_ = pars.p0x91212;
    stretchT_ = pars.p0x91213;
}
