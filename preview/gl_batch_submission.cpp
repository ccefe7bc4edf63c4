/*
 * Draws recorded batches with OpenGL client arrays, one draw per non-empty batch in order, binding
 * each batch's texture kind first. The fog texture's drift goes into the texture matrix as a
 * translation. That matrix is reloaded only when the offset changes and is set back to the
 * identity at the end if it was changed.
 */
#include "preview/gl_batch_submission.h"

#include "preview/texture_kind.h"

#include <GL/gl.h>

namespace {
// A value outside the three enumerators falls through the switch and is drawn as lines.
GLenum ModeOf(GlPrimitive primitive)
{
    switch (primitive) {
    case GlPrimitive::Lines:
        return GL_LINES;
    case GlPrimitive::Triangles:
        return GL_TRIANGLES;
    case GlPrimitive::Quads:
        return GL_QUADS;
    }
    return GL_LINES;
}

void LoadTextureOffset(const FogTexCoord& offset)
{
    // The caller's matrix mode is saved and restored, so only the texture matrix changes.
    GLint mode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glTranslatef(offset.s, offset.t, offset.p);
    glMatrixMode(GLenum(mode));
}
} // namespace

FogTexCoord TextureOffset(int32_t textureKind, const FogDrift& fogDrift)
{
    if (textureKind == kFogTexture)
        return {fogDrift.x, fogDrift.y, fogDrift.z};
    return {0.0f, 0.0f, 0.0f};
}

void SubmitRenderBatches(std::span<const RenderBatch> batches, const BindTextureKind& bindTexture,
                         const FogDrift& fogDrift)
{
    if (batches.empty())
        return;
    constexpr GLsizei kStride = sizeof(RenderVertex);
    constexpr FogTexCoord kNoOffset{0.0f, 0.0f, 0.0f};
    // Tracks what the texture matrix holds, assumed to be the identity on entry.
    FogTexCoord loaded = kNoOffset;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    for (const RenderBatch& batch : batches) {
        if (batch.vertices.empty())
            continue;
        bindTexture(batch.textureKind);
        const FogTexCoord offset = TextureOffset(batch.textureKind, fogDrift);
        // Consecutive batches with the same offset skip the matrix reload.
        if (offset != loaded) {
            LoadTextureOffset(offset);
            loaded = offset;
        }
        const RenderVertex& first = batch.vertices.front();
        // Vertices are interleaved with a stride of one RenderVertex; position, colour and texture
        // coordinate are each three floats read from the first vertex's fields.
        glVertexPointer(3, GL_FLOAT, kStride, &first.x);
        glColorPointer(3, GL_FLOAT, kStride, &first.r);
        glTexCoordPointer(3, GL_FLOAT, kStride, &first.s);
        glDrawArrays(ModeOf(batch.primitive), 0, GLsizei(batch.vertices.size()));
    }
    // The identity is restored only if some batch changed the matrix.
    if (loaded != kNoOffset)
        LoadTextureOffset(kNoOffset);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}
