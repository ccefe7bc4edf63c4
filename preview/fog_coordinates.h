#pragma once
// The fog texture coordinates of a fog or beam vertex: the haze is a texture turned by the fog
// rotation and stretched along depth. The frame clock's drift offsets move it further; they are
// added as the batches are drawn (FogTextureOffset), not to the vertices.

class LBeamvistaPars;

struct FogDrift
{
    float x = 0.0f, y = 0.0f, z = 0.0f; // each in [0, 1]
};

struct FogTexCoord
{
    float s, t, p;

    bool operator==(const FogTexCoord&) const = default;
};

class FogCoordinates
{
  public:
    // Takes the parameters of the frame about to be drawn.
    void Prepare(const LBeamvistaPars& pars);
    // Inline: every fog and fogged beam vertex asks.
    FogTexCoord At(float x, float y, float z) const
    {
        const float c = cosRotation_;
        const float s = sinRotation_;
        const float depth = z * depthScale_;
        return {depth * depthDirection_[0] * grain_,
                grain_ * ((y * c + x * s) * stretchT_ + depth * depthDirection_[1]),
                grain_ * ((x * c - y * s) * stretchS_ + depth * depthDirection_[2])};
    }

  private:
    float depthDirection_[3] = {2.0f, 0.0f, 0.0f};
    // The rotation is recomputed only when its parameter changes.
    float rotationSeen_ = 0.0f;
    float cosRotation_ = 1.0f;
    float sinRotation_ = 0.0f;
    float grain_ = 1.0f;      // "0x91211"
    float depthScale_ = 1.0f; // "0x91214"
    float stretchS_ = 1.0f;   // "0x91212"
    float stretchT_ = 1.0f;   // "0x91213"
};
