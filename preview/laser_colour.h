#pragma once
// The colour a laser vertex is drawn in: a colour times an intensity, brought back into range
// by its largest component so that an overdriven beam keeps its hue.

#include <algorithm>
#include <cstdint>

#include "preview/render_batch.h"

// Components already in 0..1 (sums of such), times the intensity. Inline, as the passes ask
// for every vertex.
inline RenderColour NormalisedColour(float r, float g, float b, float intensity)
{
    RenderColour colour{r * intensity, g * intensity, b * intensity};
    const float largest = std::max({colour.r, colour.g, colour.b});
    if (largest > 1.0f) {
        colour.r /= largest;
        colour.g /= largest;
        colour.b /= largest;
    }
    return colour;
}

// Colour bytes times the intensity / 255.
inline RenderColour LaserColour(uint8_t r, uint8_t g, uint8_t b, float intensity)
{
    constexpr float kByte = 1.0f / 255.0f;
    return NormalisedColour(float(r) * kByte, float(g) * kByte, float(b) * kByte, intensity);
}

inline bool IsBlack(uint8_t r, uint8_t g, uint8_t b)
{
    return (r | g | b) == 0;
}
