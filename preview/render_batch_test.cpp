/*
 * Tests RenderBatchBuilder, which turns immediate-mode style calls (Begin, Colour, TexCoord,
 * Vertex, End) into RenderBatch values, each holding a primitive kind, a texture kind and a vertex
 * list. The tests show that each vertex takes the colour and texture coordinates current when it
 * is given. They show that a primitive holding a non-finite number, or left unfinished at End, is
 * dropped whole, and that a batch with no vertices is not kept. Clear keeps each batch's vertex
 * storage for the next set, and TakeBatches hands the recorded batches over. Primitive must record
 * the same bits as its vertices given one by one, which SameBits compares.
 */
#include "preview/render_batch.h"

#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(RenderBatchBuilder, VerticesTakeTheColourAndTextureCoordinatesCurrentForThem)
{
    RenderBatchBuilder out;
    out.Begin(GlPrimitive::Lines, 3);
    out.Colour({1.0f, 0.0f, 0.0f});
    // The second vertex sets no texture coordinates of its own, so it inherits these three values,
    // as the checks on its s and p show.
    out.TexCoord(0.5f, 0.25f, 0.125f);
    out.Vertex(1.0f, 2.0f, 3.0f);
    // The first vertex keeps red, as the check on its r shows, so the colour is taken when Vertex
    // is called and not at End.
    out.Colour({0.0f, 1.0f, 0.0f});
    out.Vertex(4.0f, 5.0f, 6.0f);
    out.End();
    ASSERT_EQ(out.Batches().size(), 1u);
    const RenderBatch& batch = out.Batches()[0];
    // textureKind is the second argument given to Begin.
    EXPECT_EQ(batch.textureKind, 3);
    ASSERT_EQ(batch.vertices.size(), 2u);
    EXPECT_EQ(batch.vertices[0].r, 1.0f);
    EXPECT_EQ(batch.vertices[1].g, 1.0f);
    EXPECT_EQ(batch.vertices[1].s, 0.5f);
    EXPECT_EQ(batch.vertices[1].p, 0.125f);
    EXPECT_EQ(batch.vertices[1].z, 6.0f);
}

TEST(RenderBatchBuilder, APrimitiveWithANonFiniteNumberIsDroppedWhole)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    RenderBatchBuilder out;
    out.Begin(GlPrimitive::Triangles, 0);
    for (int i = 0; i < 3; ++i)
        out.Vertex(float(i), 0.0f, 0.0f);
    // The first triangle, at y = 0, is complete and finite. This second triangle gets a NaN red on
    // its middle vertex.
    out.Vertex(0.0f, 0.0f, 0.0f);
    out.Colour({nan, 0.0f, 0.0f});
    out.Vertex(1.0f, 0.0f, 0.0f);
    // The colour is finite again for the third vertex, yet the whole triangle holding the NaN
    // vertex is still dropped.
    out.Colour({1.0f, 0.0f, 0.0f});
    out.Vertex(2.0f, 0.0f, 0.0f);
    // An infinite s stays current for the three y = 1 vertices, so that triangle is dropped too.
    out.TexCoord(std::numeric_limits<float>::infinity(), 0.0f);
    for (int i = 0; i < 3; ++i)
        out.Vertex(float(i), 1.0f, 0.0f);
    out.TexCoord(0.0f, 0.0f);
    for (int i = 0; i < 3; ++i)
        out.Vertex(float(i), 2.0f, 0.0f);
    out.End();
    ASSERT_EQ(out.Batches().size(), 1u);
    const std::vector<RenderVertex>& v = out.Batches()[0].vertices;
    // Twelve vertices were given and six are kept: the y = 0 triangle, then the y = 2 triangle
    // starting at index 3.
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].y, 0.0f);
    EXPECT_EQ(v[3].y, 2.0f);
}

TEST(RenderBatchBuilder, AnUnfinishedPrimitiveAndAnEmptyBatchAreNotKept)
{
    RenderBatchBuilder out;
    // A Begin and End with no vertices in between leaves an empty batch, which is not kept.
    out.Begin(GlPrimitive::Quads, 5);
    out.End();
    out.Begin(GlPrimitive::Quads, 5);
    // Six vertices make one full quad of four plus two pending vertices, and End drops the pending
    // two.
    for (int i = 0; i < 6; ++i)
        out.Vertex(float(i), 0.0f, 0.0f);
    out.End();
    ASSERT_EQ(out.Batches().size(), 1u);
    EXPECT_EQ(out.Batches()[0].vertices.size(), 4u);
}

// The preview records a set of batches on every tick: a tick must reuse the vertex storage of the
// ticks before it, not grow it again from nothing.
TEST(RenderBatchBuilder, ASetRecordedAfterClearReusesTheStorageOfTheSetBefore)
{
    constexpr int kVertices = 1000;
    // Records two Lines batches, with texture kinds 1 and 2, each holding the given number of
    // vertices at the given y.
    const auto record = [](RenderBatchBuilder& out, int vertices, float y) {
        for (int kind : {1, 2}) {
            out.Begin(GlPrimitive::Lines, kind);
            for (int i = 0; i < vertices; ++i)
                out.Vertex(float(i), y, 0.0f);
            out.End();
        }
    };
    RenderBatchBuilder out;
    record(out, kVertices, 0.0f);
    ASSERT_EQ(out.Batches().size(), 2u);
    // The data pointers of the first set, which the set recorded after Clear must point at again.
    const RenderVertex* storage[] = {out.Batches()[0].vertices.data(), out.Batches()[1].vertices.data()};
    out.Clear();
    EXPECT_TRUE(out.Batches().empty());
    record(out, 2, 1.0f);
    ASSERT_EQ(out.Batches().size(), 2u);
    for (size_t b = 0; b < 2; ++b) {
        const RenderBatch& batch = out.Batches()[b];
        // Batch b of the new set reuses the storage of batch b of the old set, so the order of
        // batches matters.
        EXPECT_EQ(batch.vertices.data(), storage[b]) << "batch " << b;
        EXPECT_GE(batch.vertices.capacity(), size_t(kVertices)) << "batch " << b;
        EXPECT_EQ(batch.textureKind, int32_t(b + 1));
        ASSERT_EQ(batch.vertices.size(), 2u);
        // A y of 1 shows that the two new vertices replaced the old contents rather than being
        // appended after them.
        EXPECT_EQ(batch.vertices.back().y, 1.0f);
    }
}

TEST(RenderBatchBuilder, ClearDropsABatchStillOpenAndTakeBatchesHandsOverOnlyTheRecordedOnes)
{
    RenderBatchBuilder out;
    out.Begin(GlPrimitive::Lines, 1);
    out.Vertex(0.0f, 0.0f, 0.0f);
    out.Vertex(1.0f, 0.0f, 0.0f);
    // Clear while a batch is open drops that batch, and the Vertex and End after it record
    // nothing.
    out.Clear();
    out.Vertex(2.0f, 0.0f, 0.0f);
    out.End();
    EXPECT_TRUE(out.Batches().empty());

    out.Begin(GlPrimitive::Lines, 7);
    out.Vertex(0.0f, 0.0f, 0.0f);
    out.Vertex(1.0f, 0.0f, 0.0f);
    out.End();
    // TakeBatches hands over only the batch finished by End and leaves the builder with none.
    const std::vector<RenderBatch> taken = out.TakeBatches();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].textureKind, 7);
    EXPECT_EQ(taken[0].vertices.size(), 2u);
    EXPECT_TRUE(out.Batches().empty());
}

// Compares primitive, texture kind, vertex count and vertex bytes. memcmp makes a NaN equal to the
// same NaN bits, which == on floats would not.
bool SameBits(std::span<const RenderBatch> a, std::span<const RenderBatch> b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].primitive != b[i].primitive || a[i].textureKind != b[i].textureKind ||
            a[i].vertices.size() != b[i].vertices.size() ||
            std::memcmp(a[i].vertices.data(), b[i].vertices.data(),
                        a[i].vertices.size() * sizeof(RenderVertex)) != 0)
            return false;
    }
    return true;
}

// Primitive is the passes' fast way of giving vertices: whatever the builder's state, it must
// record what setting each vertex's colour and texture coordinates and giving it records, and
// leave the same colour and texture coordinates current for the vertices after it.
TEST(RenderBatchBuilder, APrimitiveGivenWholeRecordsWhatItsVerticesGivenOneByOneRecord)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        GlPrimitive kind;
        bool open;
        // With pending vertices the quad's vertices first complete the unfinished primitive, so
        // Primitive must follow the builder's count and not start afresh.
        int pendingBefore; // vertices of an unfinished primitive given before
        // Indexes the nine floats of the vertex in the order the initialiser fills them, so 0 is
        // x, 2 is z, 4 is g and 8 is p.
        int badField;      // of the third vertex, -1 for none
        float bad;
    };
    const Case cases[] = {
        {"a quad", GlPrimitive::Quads, true, 0, -1, 0.0f},
        {"a quad with NaN x", GlPrimitive::Quads, true, 0, 0, nan},
        {"a quad with an infinite colour", GlPrimitive::Quads, true, 0, 4, inf},
        {"a quad with a negative infinite p", GlPrimitive::Quads, true, 0, 8, -inf},
        {"a quad with the largest float", GlPrimitive::Quads, true, 0, 2, std::numeric_limits<float>::max()},
        {"a quad after a vertex", GlPrimitive::Quads, true, 1, -1, 0.0f},
        {"a quad with NaN after three vertices", GlPrimitive::Quads, true, 3, 6, nan},
        {"a quad into a line batch", GlPrimitive::Lines, true, 0, -1, 0.0f},
        {"a quad into a triangle batch", GlPrimitive::Triangles, true, 1, 7, nan},
        {"a quad with no batch open", GlPrimitive::Quads, false, 0, -1, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderVertex quad[4];
        for (int i = 0; i < 4; ++i) {
            const float f = float(i);
            quad[i] = {f, f + 0.5f, 1.0f, 0.1f * f, 0.2f, 0.3f, f * 0.25f, 1.0f - f, 0.0f};
        }
        // The bad value replaces one float through a float array, so that any of the nine fields
        // can be reached by index.
        if (c.badField >= 0) {
            float fields[9];
            std::memcpy(fields, &quad[2], sizeof fields);
            fields[c.badField] = c.bad;
            std::memcpy(&quad[2], fields, sizeof fields);
        }
        RenderBatchBuilder whole, plain;
        for (RenderBatchBuilder* out : {&whole, &plain}) {
            if (c.open)
                out->Begin(c.kind, 2);
            // Colour and texture coordinates that differ from the quad's, so a Primitive that
            // failed to set them for each vertex would record different bits.
            out->Colour({0.5f, 0.5f, 0.5f});
            out->TexCoord(0.75f, 0.5f, 0.25f);
            for (int i = 0; i < c.pendingBefore; ++i)
                out->Vertex(-1.0f, float(i), 0.0f);
        }
        whole.Primitive(quad);
        for (const RenderVertex& v : quad) {
            plain.Colour({v.r, v.g, v.b});
            plain.TexCoord(v.s, v.t, v.p);
            plain.Vertex(v.x, v.y, v.z);
        }
        // The colour and texture coordinates left current, on a vertex given after.
        for (RenderBatchBuilder* out : {&whole, &plain}) {
            // These two vertices set nothing, so they carry whatever colour and texture
            // coordinates the quad left current. The case with no batch open is checked only
            // through them.
            out->Begin(GlPrimitive::Lines, 3);
            out->Vertex(9.0f, 9.0f, 9.0f);
            out->Vertex(8.0f, 8.0f, 8.0f);
            out->End();
        }
        EXPECT_TRUE(SameBits(whole.Batches(), plain.Batches()));
    }
}

} // namespace
