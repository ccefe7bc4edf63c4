#pragma once
// What the drawing passes hand to OpenGL: batches of one primitive kind and one texture kind,
// each vertex with the colour and texture coordinates current when it was given. The passes
// build them without GL, the way immediate mode would be driven, so they can be tested without
// a display and submitted in one call each.

#include "foundation/strings/write_ahead.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

enum class GlPrimitive : uint8_t { Lines, Triangles, Quads };

// Vertices per primitive: 2, 3 or 4.
int32_t VerticesPerPrimitive(GlPrimitive primitive);

struct RenderVertex
{
    float x, y, z;
    float r, g, b;
    float s, t, p; // up to three texture coordinates; unused ones are 0
};

struct RenderBatch
{
    GlPrimitive primitive = GlPrimitive::Lines;
    int32_t textureKind = 0;
    std::vector<RenderVertex> vertices;
};

struct RenderColour
{
    float r = 0.0f, g = 0.0f, b = 0.0f;
};

struct RenderTexCoord
{
    float s = 0.0f, t = 0.0f, p = 0.0f;
};

// Immediate-mode style recording: Begin a batch, set the current colour and texture
// coordinates, give vertices, End. A primitive with any non-finite number is dropped whole, so
// nothing undefined ever reaches the driver. The preview records a new set of batches on every
// tick: Clear keeps the batches and their vertex storage for the next set, so a tick that draws
// no more than an earlier one allocates nothing.
class RenderBatchBuilder
{
  public:
    void Begin(GlPrimitive primitive, int32_t textureKind);
    void Colour(const RenderColour& colour) { colour_ = colour; }
    void TexCoord(float s, float t, float p = 0.0f)
    {
        texCoord_[0] = s;
        texCoord_[1] = t;
        texCoord_[2] = p;
    }
    // Inline: the passes give millions of vertices a second.
    void Vertex(float x, float y, float z)
    {
        if (!open_)
            return;
        const RenderVertex v{x,           y, z, colour_.r, colour_.g, colour_.b, texCoord_[0], texCoord_[1],
                             texCoord_[2]};
        pendingBad_ = pendingBad_ || !AllFinite(v);
        Current().vertices.push_back(v);
        if (++pending_ == perPrimitive_)
            PrimitiveDone();
    }
    // A whole primitive at once, each vertex with its own colour and texture coordinates: what
    // setting them and giving the vertices one by one records, and the same current colour and
    // texture coordinates after it. Checked and stored in one go when it starts a primitive of
    // the open batch's kind, the passes' case; else given one by one.
    template <size_t N> void Primitive(const RenderVertex (&vertices)[N])
    {
        if (!open_ || pending_ != 0 || N != size_t(perPrimitive_)) {
            GiveOneByOne(vertices);
            return;
        }
        const RenderVertex& last = vertices[N - 1];
        colour_ = {last.r, last.g, last.b};
        TexCoord(last.s, last.t, last.p);
        if (!AllFinite(vertices))
            return;
        std::vector<RenderVertex>& stored = Current().vertices;
        for (const RenderVertex& v : vertices)
            stored.push_back(v);
        // A tick of dense frames stores hundreds of megabytes of vertices.
        WriteAhead(stored.data() + stored.size());
    }
    // What a vertex given now would carry when no texture coordinates are set for it.
    RenderTexCoord CurrentTexCoord() const { return {texCoord_[0], texCoord_[1], texCoord_[2]}; }
    // Ends the batch; an empty one is not kept.
    void End();

    std::span<const RenderBatch> Batches() const { return {batches_.data(), used_}; }
    // The batches recorded, handed over; the next set starts with fresh storage.
    std::vector<RenderBatch> TakeBatches();
    // Forgets the batches recorded and a batch still open.
    void Clear()
    {
        used_ = 0;
        open_ = false;
        pending_ = 0;
        pendingBad_ = false;
    }

  private:
    RenderBatch& Current() { return batches_[used_]; }
    static bool AllFinite(const RenderVertex& v) { return AllFinite(std::span<const RenderVertex>(&v, 1)); }
    // A float is finite unless its exponent bits are all set: tested on the bits, so that a
    // whole primitive takes a few integer instructions per number and no branch.
    static bool AllFinite(std::span<const RenderVertex> vertices)
    {
        constexpr uint32_t kExponentBits = 0x7f800000;
        auto over = [](float value) -> uint32_t {
            return (std::bit_cast<uint32_t>(value) & kExponentBits) == kExponentBits;
        };
        uint32_t any = 0;
        for (const RenderVertex& v : vertices)
            any |= over(v.x) | over(v.y) | over(v.z) | over(v.r) | over(v.g) | over(v.b) | over(v.s) |
                   over(v.t) | over(v.p);
        return any == 0;
    }
    void GiveOneByOne(std::span<const RenderVertex> vertices);
    // A primitive's last vertex given: dropped whole if any of its numbers is not finite.
    void PrimitiveDone()
    {
        if (pendingBad_)
            DropPending();
        pending_ = 0;
        pendingBad_ = false;
    }
    void DropPending();

    // The first used_ are the batches recorded; the ones behind them (and the open one, at used_)
    // keep the storage of earlier sets.
    std::vector<RenderBatch> batches_;
    size_t used_ = 0;
    bool open_ = false;
    int32_t perPrimitive_ = 2; // of the open batch
    RenderColour colour_;
    float texCoord_[3] = {};
    int32_t pending_ = 0; // vertices of the unfinished primitive
    bool pendingBad_ = false;
};
