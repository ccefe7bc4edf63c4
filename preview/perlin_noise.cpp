/*
 * Builds a three-dimensional noise volume that wraps around each axis and holds values from 0 to
 * 1. Each octave fills a coarse random lattice padded by two border cells per side, copies
 * opposite inner cells into the borders, and smooths it along each axis with a 1/4, 1/2, 1/4
 * kernel. It then stretches the lattice linearly to the full size one axis at a time, ping-ponging
 * between two buffers, and adds the result into the sums weighted by an amplitude that is
 * multiplied by the persistence per octave. Normalise then rescales the sums. LPerlinNoiseUChar
 * quantises the floats to bytes and writes or reads them as a versioned cache record, checking the
 * stored sides against the stream. The callback's Abort is polled once per layer, and a stop
 * clears everything.
 */
#include "preview/perlin_noise.h"

#include "foundation/archives/archive_base.h"
#include "foundation/text/random.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Draws in [0, 2^24) scaled by 2^-24 give floats in [0, 1); a float's 24-bit significand holds
// every such integer exactly.
constexpr int32_t kRandomRange = 1 << 24;
constexpr float kRandomScale = 1.0f / static_cast<float>(kRandomRange);
// The weights add up to 1, so smoothing keeps a lattice's mean.
constexpr float kNeighbourWeight = 0.25f;
constexpr float kCentreWeight = 0.5f;
constexpr float kMinimumStart = 1000000.0f;
// NoiseByte maps [0, 1) onto 0 to 255, so 0.5 becomes 128.
constexpr float kByteScale = 256.0f;
// Written as both the lowest and the highest version, and the only version a read accepts.
constexpr int32_t kCacheVersion = 0;
// Sizes whose lattices could not be counted in 64 bits stop well before that.
constexpr int32_t kMaxSide = 1 << 16;

// The cells of x y z positive sides, or -1 when they cannot be counted in 64 bits: a cache file's
// sides can be anything, and a product that wrapped would let a few stored bytes pass for a huge
// volume.
int64_t CellsOf(int32_t x, int32_t y, int32_t z)
{
    // Each product is checked for overflow instead of wrapping, so sides of 2^31 - 1 on all three
    // axes give -1 rather than a small wrong count.
    int64_t cells = 0;
    if (__builtin_mul_overflow(static_cast<int64_t>(x), static_cast<int64_t>(y), &cells) ||
        __builtin_mul_overflow(cells, static_cast<int64_t>(z), &cells))
        return -1;
    return cells;
}

std::unique_ptr<float[]> NewFloats(int64_t count)
{
    // With nothrow, a failed allocation gives null instead of throwing, so callers test the
    // pointer; the count must not be negative.
    return std::unique_ptr<float[]>(new (std::nothrow) float[static_cast<size_t>(count)]);
}

// Border cell b of an axis with c inner cells holds inner cell (b - 2) mod c.
int32_t WrapSource(int32_t b, int32_t c)
{
    // Inner cells sit at 2 to c + 1; with c = 5, borders 0 and 1 take cells 5 and 6, and borders 7
    // and 8 take cells 2 and 3. The second modulo is needed because % keeps the sign of a negative
    // b - 2.
    return 2 + ((b - 2) % c + c) % c;
}

struct Place
{
    // Counted from the first inner cell, without the two-cell border offset.
    int32_t cell; // coarse inner cell
    float fraction;
};

// Output cell i of n takes coarse position i c / n.
Place Stretched(int32_t i, int32_t c, int32_t n)
{
    // In 64 bits because i times c can pass 2^31; with c = 4 and n = 10, i = 3 gives 12 / 10, so
    // cell 1 with fraction 0.2.
    const int64_t position = static_cast<int64_t>(i) * c;
    return {static_cast<int32_t>(position / n), static_cast<float>(position % n) / static_cast<float>(n)};
}

float Mix(float a, float b, float t)
{
    // t = 0 gives a and t = 1 gives b.
    return (1.0f - t) * a + t * b;
}

} // namespace

// The negated test sends zero, negatives and NaN to 0, and 256 or more goes to 255; values in
// between are truncated, so 0.999 gives 255.74 and then 255.
uint8_t NoiseByte(float value)
{
    const float scaled = value * kByteScale;
    if (!(scaled > 0.0f))
        return 0;
    if (scaled >= kByteScale)
        return 255;
    return static_cast<uint8_t>(scaled);
}

// Doubles the frequency until it reaches the largest side; sides of 100, 40 and 10 with start 8
// pass 8, 16, 32, 64 and 128, giving 5 octaves. A start below 1 counts as 1.
int32_t NoiseOctaves(int32_t x, int32_t y, int32_t z, int32_t startFrequency)
{
    const int64_t largest = std::max({x, y, z});
    int64_t frequency = std::max(startFrequency, 1);
    int32_t octaves = 1;
    while (frequency < largest) {
        frequency *= 2;
        ++octaves;
    }
    return octaves;
}

void LPerlinNoiseFloat::Clear()
{
    x_ = y_ = z_ = 0;
    lattice_.reset();
    scratch_.reset();
    accumulator_.reset();
}

// Each buffer holds the full sides padded by two cells on both ends of each axis; every coarse
// stage is no larger, so all stages fit in the same three buffers. The sides are stored only once
// all three allocations succeed.
bool LPerlinNoiseFloat::Allocate(int32_t x, int32_t y, int32_t z)
{
    const int64_t cells = static_cast<int64_t>(x + 4) * (y + 4) * (z + 4);
    lattice_ = NewFloats(cells);
    scratch_ = NewFloats(cells);
    accumulator_ = NewFloats(cells);
    if (!lattice_ || !scratch_ || !accumulator_)
        return false;
    x_ = x;
    y_ = y;
    z_ = z;
    return true;
}

bool LPerlinNoiseFloat::Build(int32_t x, int32_t y, int32_t z, int32_t startFrequency, int32_t octaves,
                              float persistence, uint32_t seed)
{
    // Frees any earlier volume first, so a failure at any point below leaves the object empty.
    Clear();
    if (x < 1 || y < 1 || z < 1 || x > kMaxSide || y > kMaxSide || z > kMaxSide || startFrequency < 1 ||
        !Allocate(x, y, z)) {
        Clear();
        return false;
    }
    RandomSeed(seed, randomA_, randomB_);
    // Without an octave the sums stay 0.
    if (octaves < 1)
        std::fill_n(accumulator_.get(), static_cast<int64_t>(x) * y * z, 0.0f);
    int64_t frequency = startFrequency;
    float amplitude = 1.0f;
    for (int32_t k = 0; k < octaves; ++k) {
        // The frequency keeps doubling in 64 bits, so it is capped before narrowing; coarse sizes
        // never exceed the sides anyway. With persistence 0.5, the amplitudes go 1, 0.5, 0.25 and
        // so on.
        if (!AddOctave(static_cast<int32_t>(std::min<int64_t>(frequency, kMaxSide)), amplitude, k == 0)) {
            Clear();
            return false;
        }
        frequency *= 2;
        amplitude *= persistence;
    }
    Normalise();
    return true;
}

bool LPerlinNoiseFloat::Stopped()
{
    // Without a callback the build never stops early.
    return callback_ != nullptr && callback_->Abort();
}

// Lattice -> scratch -> lattice -> scratch through the smoothing, back and forth through the
// stretches, so the last stage leaves the octave compactly in the lattice.
bool LPerlinNoiseFloat::AddOctave(int32_t frequency, float amplitude, bool first)
{
    // Each coarse side is the frequency, capped at the real side; once they are equal, Stretched
    // gives fraction 0 and the stretch only copies cells.
    const Extent coarse{std::min(x_, frequency), std::min(y_, frequency), std::min(z_, frequency)};
    float* lattice = lattice_.get();
    float* scratch = scratch_.get();
    if (!Fill(lattice, coarse))
        return false;
    // Borders are filled before smoothing so that edge cells take their neighbours from the
    // opposite side.
    Wrap(lattice, coarse);
    if (!Smooth(lattice, scratch, coarse, 0) || !Smooth(scratch, lattice, coarse, 1) ||
        !Smooth(lattice, scratch, coarse, 2))
        return false;
    // Rewrapped because smoothing only copies the outermost cells, while the stretch reads border
    // cells such as c + 2 that must match inner cell 0.
    Wrap(scratch, coarse);
    if (!StretchX(scratch, lattice, coarse))
        return false;
    // Each stretch widens one axis, and the other axes' borders are wrapped again at the new
    // extent before the next stretch reads them.
    Wrap(lattice, Extent{x_, coarse.y, coarse.z});
    if (!StretchY(lattice, scratch, coarse))
        return false;
    Wrap(scratch, Extent{x_, y_, coarse.z});
    if (!StretchZ(scratch, lattice, coarse))
        return false;
    // StretchZ writes without borders, so layer k of the octave starts at k times x times y, as
    // Accumulate indexes it.
    return Accumulate(lattice, amplitude, first);
}

// Layer by layer, in the order of the cells, so the generator's sequence is the same.
bool LPerlinNoiseFloat::Fill(float* lattice, const Extent& e)
{
    // Border cells also take draws, which Wrap overwrites later, so each octave uses (x + 4)(y +
    // 4)(z + 4) draws.
    const int64_t layer = static_cast<int64_t>(e.x + 4) * (e.y + 4);
    for (int32_t k = 0; k < e.z + 4; ++k) {
        if (Stopped())
            return false;
        float* out = lattice + k * layer;
        for (int64_t i = 0; i < layer; ++i)
            out[i] = static_cast<float>(RandomMod(kRandomRange, randomA_, randomB_)) * kRandomScale;
    }
    return true;
}

// The sums' memory is first touched here, a layer at a time: the system maps a cube's pages
// slowly enough that touching them all at once kept the progress box waiting for most of a second.
bool LPerlinNoiseFloat::Accumulate(const float* octave, float amplitude, bool first)
{
    const int64_t layer = static_cast<int64_t>(x_) * y_;
    for (int32_t k = 0; k < z_; ++k) {
        if (Stopped())
            return false;
        float* sum = accumulator_.get() + k * layer;
        const float* add = octave + k * layer;
        // The first octave assigns instead of adding, so the sums need no clearing beforehand.
        if (first) {
            for (int64_t i = 0; i < layer; ++i)
                sum[i] = amplitude * add[i];
        } else {
            for (int64_t i = 0; i < layer; ++i)
                sum[i] += amplitude * add[i];
        }
    }
    return true;
}

void LPerlinNoiseFloat::Wrap(float* lattice, const Extent& e)
{
    // The border indices of an axis with c inner cells are 0 and 1 below and c + 2 and c + 3
    // above. X borders are copied per row, then y borders as whole rows and z borders as whole
    // layers, so edges and corners wrap too.
    constexpr int32_t kBorders[] = {0, 1, 2, 3};
    auto border = [](int32_t n, int32_t c) { return n < 2 ? n : c + n; };
    for (int32_t k = 0; k < e.z + 4; ++k)
        for (int32_t j = 0; j < e.y + 4; ++j)
            for (int32_t n : kBorders) {
                const int32_t b = border(n, e.x);
                lattice[e.Index(b, j, k)] = lattice[e.Index(WrapSource(b, e.x), j, k)];
            }
    for (int32_t k = 0; k < e.z + 4; ++k)
        for (int32_t n : kBorders) {
            const int32_t b = border(n, e.y);
            std::memcpy(&lattice[e.Index(0, b, k)], &lattice[e.Index(0, WrapSource(b, e.y), k)],
                        sizeof(float) * static_cast<size_t>(e.x + 4));
        }
    const size_t layer = sizeof(float) * static_cast<size_t>(e.x + 4) * static_cast<size_t>(e.y + 4);
    for (int32_t n : kBorders) {
        const int32_t b = border(n, e.z);
        std::memcpy(&lattice[e.Index(0, 0, b)], &lattice[e.Index(0, 0, WrapSource(b, e.z))], layer);
    }
}

// Runs over the whole padded volume along one axis. The first and last cells of that axis have
// only one neighbour and are copied; for example 0.2, 0.6 and 1.0 give a centre of 0.05 + 0.3 +
// 0.25 = 0.6.
bool LPerlinNoiseFloat::Smooth(const float* from, float* to, const Extent& e, int axis)
{
    const int32_t size[3] = {e.x + 4, e.y + 4, e.z + 4};
    const int64_t stride[3] = {1, size[0], static_cast<int64_t>(size[0]) * size[1]};
    for (int32_t k = 0; k < size[2]; ++k) {
        if (Stopped())
            return false;
        for (int32_t j = 0; j < size[1]; ++j)
            for (int32_t i = 0; i < size[0]; ++i) {
                const int32_t at[3] = {i, j, k};
                const int64_t index = e.Index(i, j, k);
                const int32_t m = at[axis];
                if (m == 0 || m == size[axis] - 1) {
                    to[index] = from[index];
                    continue;
                }
                const int64_t step = stride[axis];
                to[index] = kNeighbourWeight * from[index - step] + kCentreWeight * from[index] +
                            kNeighbourWeight * from[index + step];
            }
    }
    return true;
}

// Only inner rows are stretched. Coarse 4 to 10 cells: i = 9 gives position 36 / 10, so cell 3
// mixed with cell 4, the border wrapped from cell 0, at fraction 0.6.
bool LPerlinNoiseFloat::StretchX(const float* from, float* to, const Extent& coarse)
{
    const Extent wide{x_, coarse.y, coarse.z};
    for (int32_t k = 2; k < coarse.z + 2; ++k) {
        if (Stopped())
            return false;
        for (int32_t j = 2; j < coarse.y + 2; ++j)
            for (int32_t i = 0; i < x_; ++i) {
                const Place p = Stretched(i, coarse.x, x_);
                to[wide.Index(i + 2, j, k)] = Mix(from[coarse.Index(p.cell + 2, j, k)],
                                                  from[coarse.Index(p.cell + 3, j, k)], p.fraction);
            }
    }
    return true;
}

// The same stretch as StretchX along y, over the already full-width inner columns.
bool LPerlinNoiseFloat::StretchY(const float* from, float* to, const Extent& coarse)
{
    const Extent source{x_, coarse.y, coarse.z};
    const Extent tall{x_, y_, coarse.z};
    for (int32_t k = 2; k < coarse.z + 2; ++k) {
        if (Stopped())
            return false;
        for (int32_t j = 0; j < y_; ++j) {
            const Place p = Stretched(j, coarse.y, y_);
            for (int32_t i = 2; i < x_ + 2; ++i)
                to[tall.Index(i, j + 2, k)] = Mix(from[source.Index(i, p.cell + 2, k)],
                                                  from[source.Index(i, p.cell + 3, k)], p.fraction);
        }
    }
    return true;
}

// The last stretch, which leaves the octave compactly at the buffer's start.
bool LPerlinNoiseFloat::StretchZ(const float* from, float* to, const Extent& coarse)
{
    const Extent source{x_, y_, coarse.z};
    for (int32_t k = 0; k < z_; ++k) {
        if (Stopped())
            return false;
        const Place p = Stretched(k, coarse.z, z_);
        float* out = to + static_cast<int64_t>(k) * x_ * y_;
        for (int32_t j = 0; j < y_; ++j)
            for (int32_t i = 0; i < x_; ++i)
                *out++ = Mix(from[source.Index(i + 2, j + 2, p.cell + 2)],
                             from[source.Index(i + 2, j + 2, p.cell + 3)], p.fraction);
    }
    return true;
}

// Maps the minimum to 0 and the maximum to 1 linearly, so with minimum -0.5 and maximum 1.5 a
// value of 0.5 becomes 0.5. A flat volume becomes all zeros instead of dividing by a zero range.
void LPerlinNoiseFloat::Normalise()
{
    const int64_t count = static_cast<int64_t>(x_) * y_ * z_;
    float* values = accumulator_.get();
    float minimum = kMinimumStart;
    float maximum = -kMinimumStart;
    for (int64_t i = 0; i < count; ++i) {
        minimum = std::min(minimum, values[i]);
        maximum = std::max(maximum, values[i]);
    }
    if (!(maximum > minimum)) {
        std::fill_n(values, count, 0.0f);
        return;
    }
    const float range = maximum - minimum;
    for (int64_t i = 0; i < count; ++i)
        values[i] = (values[i] - minimum) / range;
}

void LPerlinNoiseUChar::Clear()
{
    x_ = y_ = z_ = 0;
    bytes_.reset();
}

// Null bytes only allocate, leaving the contents for the caller to fill, as the float conversion
// and ReadRecord do.
bool LPerlinNoiseUChar::Assign(int32_t x, int32_t y, int32_t z, const uint8_t* bytes)
{
    Clear();
    if (x < 1 || y < 1 || z < 1)
        return false;
    const int64_t count = CellsOf(x, y, z);
    if (count < 0)
        return false;
    bytes_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(count)]);
    if (!bytes_)
        return false;
    if (bytes != nullptr)
        std::memcpy(bytes_.get(), bytes, static_cast<size_t>(count));
    x_ = x;
    y_ = y;
    z_ = z;
    return true;
}

// A float noise without values, cleared or failed, leaves this object cleared as well.
bool LPerlinNoiseUChar::Assign(const LPerlinNoiseFloat& noise)
{
    if (noise.Values() == nullptr || !Assign(noise.X(), noise.Y(), noise.Z(), nullptr)) {
        Clear();
        return false;
    }
    const int64_t count = Count();
    const float* values = noise.Values();
    for (int64_t i = 0; i < count; ++i)
        bytes_[static_cast<size_t>(i)] = NoiseByte(values[i]);
    return true;
}

// Version, the three sides, the cell count, and then the block; an empty noise writes a count of 0
// and no block.
void LPerlinNoiseUChar::Write(LArchiveBase& archive) const
{
    archive.WriteVersion(kCacheVersion, kCacheVersion);
    archive.WriteCount(x_);
    archive.WriteCount(y_);
    archive.WriteCount(z_);
    const int64_t count = Count();
    archive.WriteCount(static_cast<int32_t>(count));
    if (count > 0)
        archive.WriteBlock(bytes_.get(), static_cast<int32_t>(count));
}

void LPerlinNoiseUChar::Read(LArchiveBase& archive)
{
    ReadRecord(archive, nullptr);
}

void LPerlinNoiseUChar::Read(LArchiveBase& archive, int32_t x, int32_t y, int32_t z)
{
    const Sides required{x, y, z};
    ReadRecord(archive, &required);
}

// Any failed check leaves the object cleared. The stored count must equal the product of the
// sides, so 4 by 4 by 4 needs 64. When sides are required, they must match exactly.
void LPerlinNoiseUChar::ReadRecord(LArchiveBase& archive, const Sides* required)
{
    Clear();
    int32_t version = 0;
    if (!archive.ReadVersion(kCacheVersion, kCacheVersion, version))
        return;
    const int32_t x = archive.ReadCount();
    const int32_t y = archive.ReadCount();
    const int32_t z = archive.ReadCount();
    const int32_t stored = archive.ReadCount();
    if (archive.HasError() || x < 1 || y < 1 || z < 1 || CellsOf(x, y, z) != stored)
        return;
    if (required != nullptr && (x != required->x || y != required->y || z != required->z))
        return;
    // Checked against what the stream holds before anything is allocated.
    if (!archive.HasBytes(stored) || !Assign(x, y, z, nullptr))
        return;
    // A short block or a stream error drops what was read.
    if (archive.ReadBlock(bytes_.get(), stored, stored) != stored || archive.HasError())
        Clear();
}
