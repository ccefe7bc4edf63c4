#pragma once
// Hands recorded batches to OpenGL: one client-array draw per batch, in the order recorded,
// each after binding its texture kind. The current context must be the preview's.

#include <cstdint>
#include <functional>
#include <span>

#include "preview/fog_coordinates.h"
#include "preview/render_batch.h"

using BindTextureKind = std::function<void(int32_t kind)>;

// What the texture matrix adds to the texture coordinates of a batch of the texture kind: the
// fog's drift for the fog texture, nothing for any other.
FogTexCoord TextureOffset(int32_t textureKind, const FogDrift& fogDrift);

// The texture matrix is the identity again afterwards.
void SubmitRenderBatches(std::span<const RenderBatch> batches, const BindTextureKind& bindTexture,
                         const FogDrift& fogDrift = {});
