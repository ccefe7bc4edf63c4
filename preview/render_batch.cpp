/*
 * Carries the builder's out-of-line work: primitive sizes, opening a batch in reused storage,
 * cutting an unfinished primitive at End, and handing the batches over.
 */
#include "preview/render_batch.h"

#include <cmath>

int32_t VerticesPerPrimitive(GlPrimitive primitive)
{
    switch (primitive) {
    case GlPrimitive::Lines:
        return 2;
    case GlPrimitive::Triangles:
        return 3;
    case GlPrimitive::Quads:
        return 4;
    }
    // Reached only for a value outside the three enumerators.
    return 2;
}

void RenderBatchBuilder::Begin(GlPrimitive primitive, int32_t textureKind)
{
    // A Begin while a batch is open ends that batch first, so vertices of two kinds are never
    // mixed.
    if (open_)
        End();
    // The slot at used_ is reused with its capacity; clearing its vertices keeps their storage.
    if (used_ == batches_.size())
        batches_.emplace_back();
    RenderBatch& batch = Current();
    batch.primitive = primitive;
    batch.textureKind = textureKind;
    batch.vertices.clear();
    open_ = true;
    perPrimitive_ = VerticesPerPrimitive(primitive);
    pending_ = 0;
    pendingBad_ = false;
}

void RenderBatchBuilder::DropPending()
{
    std::vector<RenderVertex>& vertices = Current().vertices;
    // pending_ counts the vertices given since the current primitive began, so only they are
    // removed.
    vertices.resize(vertices.size() - pending_);
}

void RenderBatchBuilder::GiveOneByOne(std::span<const RenderVertex> vertices)
{
    for (const RenderVertex& v : vertices) {
        Colour({v.r, v.g, v.b});
        TexCoord(v.s, v.t, v.p);
        Vertex(v.x, v.y, v.z);
    }
}

void RenderBatchBuilder::End()
{
    if (!open_)
        return;
    // An unfinished primitive is dropped, as GL would drop it.
    std::vector<RenderVertex>& vertices = Current().vertices;
    vertices.resize(vertices.size() - pending_);
    // An empty batch is not counted, and the next Begin reuses its slot.
    if (!vertices.empty())
        ++used_;
    open_ = false;
    pending_ = 0;
    pendingBad_ = false;
}

std::vector<RenderBatch> RenderBatchBuilder::TakeBatches()
{
    std::vector<RenderBatch> taken;
    taken.swap(batches_);
    // After the swap, batches_ is empty, so the next Begin allocates anew; the resize drops the
    // stale slots past used_.
    taken.resize(used_);
    Clear();
    return taken;
}
