/*
 * Enciphers runs of independent IDEA blocks in 16-bit vector lanes when the processor has SSE2,
 * AVX2 or AVX-512, and one block at a time otherwise. The lane code is written once in macros over
 * a vector type and ZYL_* primitive names. Each width defines those names, instantiates the
 * macros, then clears the names with the shared end header before the next width. An entry point
 * broadcasts the subkeys, transposes four vectors of blocks into words, runs the rounds,
 * transposes back and stores, and hands the rest of the blocks to a tail path. The path is chosen
 * once, widest first, and held in an atomic that is read on every call.
 */
#include "foundation/archives/idea_lanes.h"

#include <atomic>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Everything vector-related below is compiled only under this flag; on other builds FunctionOf can
// only return CipherOneByOne and IdeaLanesAvailable reports only the scalar path.
#define ZYL_IDEA_X86 1
#endif

namespace {

// Rounds consumes kRounds * kRoundSubkeys = 48 subkeys in its loop and four more in the output
// step, so a schedule must hold at least 52 words.
constexpr int kRounds = 8;
// Per round: two multipliers and two addends for the four words, then two multipliers for the
// mixing step; k advances by this stride.
constexpr int kRoundSubkeys = 6;

// The scalar path, and the tail of the SSE2 and AVX2 paths; n = 0 does nothing. Blocks are taken
// in order at the same offsets in in and out.
void CipherOneByOne(const IdeaSchedule schedule, const uint8_t* in, size_t n, uint8_t* out)
{
    for (size_t b = 0; b < n; ++b)
        IdeaCipherBlock(schedule, in + b * kIdeaBlockBytes, out + b * kIdeaBlockBytes);
}

#ifdef ZYL_IDEA_X86

// clang-format off
// Multiplication modulo 65537 with 0 standing for 65536: a product of non-zero words is low - high
// (+ 1 when low < high); a zero factor negates the other, 1 - a - b covers both. The compares give
// vectors of whole-lane masks here.
#define ZYL_IDEA_LANE_MUL(V, SUFFIX, TARGET)                                                              \
    TARGET inline V Mul##SUFFIX(V a, V b)                                                                 \
    {                                                                                                     \
        const V zero = ZYL_ZERO();                                                                        \
        const V sign = ZYL_SET16(static_cast<short>(0x8000));                                             \
        const V low = ZYL_MULLO16(a, b);                                                                  \
        const V high = ZYL_MULHI16U(a, b);                                                                \
        const V borrow = ZYL_CMPGT16(ZYL_XOR(high, sign), ZYL_XOR(low, sign));                             \
        const V product = ZYL_SUB16(ZYL_SUB16(low, high), borrow);                                        \
        const V special = ZYL_SUB16(ZYL_SUB16(ZYL_SET16(1), a), b);                                       \
        const V anyZero = ZYL_OR(ZYL_CMPEQ16(a, zero), ZYL_CMPEQ16(b, zero));                             \
        return ZYL_OR(ZYL_AND(anyZero, special), ZYL_ANDNOT(anyZero, product));                           \
    }

// The lane code is written once over a vector type V with these operations; the SSE2, AVX2 and
// AVX-512 versions differ only in the intrinsics behind them.
#define ZYL_IDEA_LANE_OPERATIONS(V, SUFFIX, TARGET)                                                       \
    TARGET inline V Add##SUFFIX(V a, V b) { return ZYL_ADD16(a, b); }                                     \
    TARGET inline V Xor##SUFFIX(V a, V b) { return ZYL_XOR(a, b); }                                       \
    /* Words are big-endian in the blocks. */                                                             \
    TARGET inline V Swap##SUFFIX(V a) { return ZYL_OR(ZYL_SLL16(a, 8), ZYL_SRL16(a, 8)); }                \
    /* Four vectors of whole blocks become the four words of every block, and back. The unpacks    \
       work inside 128-bit lanes;  the order of the blocks in the lanes does not matter, as the    \
       way back is the exact inverse. */                                                                  \
    TARGET inline void ToWords##SUFFIX(V r[4])                                                            \
    {                                                                                                     \
        const V t0 = ZYL_UNPACKLO16(r[0], r[1]);                                                          \
        const V t1 = ZYL_UNPACKHI16(r[0], r[1]);                                                          \
        const V t2 = ZYL_UNPACKLO16(r[2], r[3]);                                                          \
        const V t3 = ZYL_UNPACKHI16(r[2], r[3]);                                                          \
        const V u0 = ZYL_UNPACKLO16(t0, t1);                                                              \
        const V u1 = ZYL_UNPACKHI16(t0, t1);                                                              \
        const V u2 = ZYL_UNPACKLO16(t2, t3);                                                              \
        const V u3 = ZYL_UNPACKHI16(t2, t3);                                                              \
        r[0] = Swap##SUFFIX(ZYL_UNPACKLO64(u0, u2));                                                      \
        r[1] = Swap##SUFFIX(ZYL_UNPACKHI64(u0, u2));                                                      \
        r[2] = Swap##SUFFIX(ZYL_UNPACKLO64(u1, u3));                                                      \
        r[3] = Swap##SUFFIX(ZYL_UNPACKHI64(u1, u3));                                                      \
    }                                                                                                     \
    TARGET inline void ToBlocks##SUFFIX(V r[4])                                                           \
    {                                                                                                     \
        const V x1 = Swap##SUFFIX(r[0]);                                                                  \
        const V x2 = Swap##SUFFIX(r[1]);                                                                  \
        const V x3 = Swap##SUFFIX(r[2]);                                                                  \
        const V x4 = Swap##SUFFIX(r[3]);                                                                  \
        const V u0 = ZYL_UNPACKLO16(x1, x2);                                                              \
        const V u1 = ZYL_UNPACKHI16(x1, x2);                                                              \
        const V u2 = ZYL_UNPACKLO16(x3, x4);                                                              \
        const V u3 = ZYL_UNPACKHI16(x3, x4);                                                              \
        r[0] = ZYL_UNPACKLO32(u0, u2);                                                                    \
        r[1] = ZYL_UNPACKHI32(u0, u2);                                                                    \
        r[2] = ZYL_UNPACKLO32(u1, u3);                                                                    \
        r[3] = ZYL_UNPACKHI32(u1, u3);                                                                    \
    }                                                                                                     \
    /* The rounds of IdeaCipherBlock, on every lane at once. */                                           \
    TARGET inline void Rounds##SUFFIX(const V* k, V r[4])                                                 \
    {                                                                                                     \
        V x1 = r[0], x2 = r[1], x3 = r[2], x4 = r[3];                                                     \
        for (int round = 0; round < kRounds; ++round, k += kRoundSubkeys) {                               \
            x1 = Mul##SUFFIX(x1, k[0]);                                                                   \
            x2 = Add##SUFFIX(x2, k[1]);                                                                   \
            x3 = Add##SUFFIX(x3, k[2]);                                                                   \
            x4 = Mul##SUFFIX(x4, k[3]);                                                                   \
            const V p = Mul##SUFFIX(Xor##SUFFIX(x1, x3), k[4]);                                           \
            const V s = Mul##SUFFIX(Add##SUFFIX(p, Xor##SUFFIX(x2, x4)), k[5]);                           \
            const V u = Add##SUFFIX(p, s);                                                                \
            x1 = Xor##SUFFIX(x1, s);                                                                      \
            x4 = Xor##SUFFIX(x4, u);                                                                      \
            const V middle = Xor##SUFFIX(x2, u);                                                          \
            x2 = Xor##SUFFIX(x3, s);                                                                      \
            x3 = middle;                                                                                  \
        }                                                                                                 \
        r[0] = Mul##SUFFIX(x1, k[0]);                                                                     \
        r[1] = Add##SUFFIX(x3, k[1]);                                                                     \
        r[2] = Add##SUFFIX(x2, k[2]);                                                                     \
        r[3] = Mul##SUFFIX(x4, k[3]);                                                                     \
    }                                                                                                     \
    /* One group of blocks, loaded into r. */                                                           \
    TARGET inline void CipherGroup##SUFFIX(const V* keys, V r[4])                                         \
    {                                                                                                     \
        ToWords##SUFFIX(r);                                                                               \
        Rounds##SUFFIX(keys, r);                                                                          \
        ToBlocks##SUFFIX(r);                                                                              \
    }                                                                                                     \
    TARGET inline void LoadKeys##SUFFIX(const IdeaSchedule schedule, V keys[kIdeaSubkeys])                \
    {                                                                                                     \
        for (int i = 0; i < kIdeaSubkeys; ++i)                                                            \
            keys[i] = ZYL_SET16(static_cast<short>(schedule[i]));                                         \
    }                                                                                                     \
    /* The whole groups among n blocks; returns how many blocks they hold. */                             \
    TARGET inline size_t CipherWholeGroups##SUFFIX(const V* keys, const uint8_t* in, size_t n, uint8_t* out) \
    {                                                                                                     \
        constexpr size_t kBlocks = 4 * sizeof(V) / kIdeaBlockBytes;                                       \
        size_t b = 0;                                                                                     \
        for (; b + kBlocks <= n; b += kBlocks) {                                                          \
            const uint8_t* from = in + b * kIdeaBlockBytes;                                               \
            uint8_t* to = out + b * kIdeaBlockBytes;                                                      \
            V r[4];                                                                                       \
            for (int i = 0; i < 4; ++i)                                                                   \
                r[i] = ZYL_LOAD(reinterpret_cast<const V*>(from + i * sizeof(V)));                        \
            CipherGroup##SUFFIX(keys, r);                                                                 \
            for (int i = 0; i < 4; ++i)                                                                   \
                ZYL_STORE(reinterpret_cast<V*>(to + i * sizeof(V)), r[i]);                                \
        }                                                                                                 \
        return b;                                                                                         \
    }

// Whole groups in the lanes, the blocks left over one by one.
#define ZYL_IDEA_LANE_CIPHER(V, SUFFIX, TARGET)                                                           \
    TARGET void Cipher##SUFFIX(const IdeaSchedule schedule, const uint8_t* in, size_t n, uint8_t* out)    \
    {                                                                                                     \
        V keys[kIdeaSubkeys];                                                                             \
        LoadKeys##SUFFIX(schedule, keys);                                                                 \
        const size_t b = CipherWholeGroups##SUFFIX(keys, in, n, out);                                     \
        CipherOneByOne(schedule, in + b * kIdeaBlockBytes, n - b, out + b * kIdeaBlockBytes);             \
    }

// SSE2 primitives. The unsigned borrow compare is built from the signed _mm_cmpgt_epi16 after the
// multiplication macro flips both sides by 0x8000: high 0x9000 and low 0x1000 become 0x1000 and
// 0x9000, a negative, so high still compares greater and the borrow lane is all ones.
#define ZYL_ADD16 _mm_add_epi16
#define ZYL_SUB16 _mm_sub_epi16
#define ZYL_XOR _mm_xor_si128
#define ZYL_OR _mm_or_si128
#define ZYL_AND _mm_and_si128
#define ZYL_ANDNOT _mm_andnot_si128
#define ZYL_ZERO _mm_setzero_si128
#define ZYL_SET16 _mm_set1_epi16
#define ZYL_MULLO16 _mm_mullo_epi16
#define ZYL_MULHI16U _mm_mulhi_epu16
#define ZYL_CMPGT16 _mm_cmpgt_epi16
#define ZYL_CMPEQ16 _mm_cmpeq_epi16
#define ZYL_SLL16 _mm_slli_epi16
#define ZYL_SRL16 _mm_srli_epi16
#define ZYL_UNPACKLO16 _mm_unpacklo_epi16
#define ZYL_UNPACKHI16 _mm_unpackhi_epi16
#define ZYL_UNPACKLO32 _mm_unpacklo_epi32
#define ZYL_UNPACKHI32 _mm_unpackhi_epi32
#define ZYL_UNPACKLO64 _mm_unpacklo_epi64
#define ZYL_UNPACKHI64 _mm_unpackhi_epi64
// Unaligned loads and stores, so the block buffers may start at any address.
#define ZYL_LOAD _mm_loadu_si128
#define ZYL_STORE _mm_storeu_si128
// No target attribute, so the SSE2 code builds with the instruction set the build enables. Traces
// of the multiplication: 2 * 3 gives low 6, high 0, result 6; 0x8000 * 0x8000 is 2^30, low 0, high
// 0x4000, borrow set, so 0 - 0x4000 + 1 = 0xC001, which is 2^30 mod 65537; 0 * 2 takes the special
// value 1 - 0 - 2 = 0xFFFF, which is 65536 * 2 mod 65537. With 8-byte blocks a group here is four
// 16-byte vectors, 8 blocks, so n = 21 ciphers 16 blocks in lanes and 5 one by one.
ZYL_IDEA_LANE_MUL(__m128i, Sse2, )
ZYL_IDEA_LANE_OPERATIONS(__m128i, Sse2, )
ZYL_IDEA_LANE_CIPHER(__m128i, Sse2, )
#include "foundation/archives/internal/idea_lane_primitives_end.h"

#define ZYL_ADD16 _mm256_add_epi16
#define ZYL_SUB16 _mm256_sub_epi16
#define ZYL_XOR _mm256_xor_si256
#define ZYL_OR _mm256_or_si256
#define ZYL_AND _mm256_and_si256
#define ZYL_ANDNOT _mm256_andnot_si256
#define ZYL_ZERO _mm256_setzero_si256
#define ZYL_SET16 _mm256_set1_epi16
#define ZYL_MULLO16 _mm256_mullo_epi16
#define ZYL_MULHI16U _mm256_mulhi_epu16
#define ZYL_CMPGT16 _mm256_cmpgt_epi16
#define ZYL_CMPEQ16 _mm256_cmpeq_epi16
#define ZYL_SLL16 _mm256_slli_epi16
#define ZYL_SRL16 _mm256_srli_epi16
#define ZYL_UNPACKLO16 _mm256_unpacklo_epi16
#define ZYL_UNPACKHI16 _mm256_unpackhi_epi16
#define ZYL_UNPACKLO32 _mm256_unpacklo_epi32
#define ZYL_UNPACKHI32 _mm256_unpackhi_epi32
#define ZYL_UNPACKLO64 _mm256_unpacklo_epi64
#define ZYL_UNPACKHI64 _mm256_unpackhi_epi64
#define ZYL_LOAD _mm256_loadu_si256
#define ZYL_STORE _mm256_storeu_si256
ZYL_IDEA_LANE_MUL(__m256i, Avx2, __attribute__((target("avx2"))))
ZYL_IDEA_LANE_OPERATIONS(__m256i, Avx2, __attribute__((target("avx2"))))
ZYL_IDEA_LANE_CIPHER(__m256i, Avx2, __attribute__((target("avx2"))))
#include "foundation/archives/internal/idea_lane_primitives_end.h"

#define ZYL_AVX512_TARGET __attribute__((target("avx512f,avx512bw")))
// GCC 12's 512-bit unpacks start from an undefined vector, which it then reports as possibly
// uninitialised where they are inlined.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// AVX-512 compares give mask registers: an unsigned compare for the borrow, a blend for the zero
// factors, with the results of the version above.
ZYL_AVX512_TARGET inline __m512i MulAvx512(__m512i a, __m512i b)
{
    // low and high are the lower and upper 16 bits of each lane's 32-bit product.
    const __m512i low = _mm512_mullo_epi16(a, b);
    const __m512i high = _mm512_mulhi_epu16(a, b);
    // Bit set where low < high as unsigned words, the lanes that need the + 1; the sign-flip trick
    // is not needed with this compare.
    const __mmask32 borrow = _mm512_cmplt_epu16_mask(low, high);
    const __m512i difference = _mm512_sub_epi16(low, high);
    // Adds 1 only in the borrow lanes; the others keep low - high unchanged.
    const __m512i product = _mm512_mask_add_epi16(difference, borrow, difference, _mm512_set1_epi16(1));
    // 1 - a - b is the result when either factor is 0, standing for 65536: with a = 0 it is 1 - b,
    // which equals 65536 * b mod 65537, and with both zero it is 1.
    const __m512i special = _mm512_sub_epi16(_mm512_sub_epi16(_mm512_set1_epi16(1), a), b);
    // testn of a value with itself sets the bit where the lane is zero, so this marks lanes with
    // any zero factor.
    const __mmask32 anyZero = _mm512_testn_epi16_mask(a, a) | _mm512_testn_epi16_mask(b, b);
    // Takes special where the mask bit is set and product elsewhere.
    return _mm512_mask_blend_epi16(anyZero, product, special);
}

// AVX-512 primitives: only the names the shared operations use, since MulAvx512 replaces the
// multiplication macro; the end header's #undef of the names left undefined is allowed by the
// preprocessor.
#define ZYL_ADD16 _mm512_add_epi16
#define ZYL_SUB16 _mm512_sub_epi16
#define ZYL_XOR _mm512_xor_si512
#define ZYL_OR _mm512_or_si512
#define ZYL_SET16 _mm512_set1_epi16
#define ZYL_SLL16 _mm512_slli_epi16
#define ZYL_SRL16 _mm512_srli_epi16
#define ZYL_UNPACKLO16 _mm512_unpacklo_epi16
#define ZYL_UNPACKHI16 _mm512_unpackhi_epi16
#define ZYL_UNPACKLO32 _mm512_unpacklo_epi32
#define ZYL_UNPACKHI32 _mm512_unpackhi_epi32
#define ZYL_UNPACKLO64 _mm512_unpacklo_epi64
#define ZYL_UNPACKHI64 _mm512_unpackhi_epi64
// Unaligned 64-byte loads and stores, as for the narrower widths.
#define ZYL_LOAD _mm512_loadu_si512
#define ZYL_STORE _mm512_storeu_si512
// Only the operations are instantiated: the AVX-512 entry point below is written by hand so that
// the tail can use masked lanes instead of CipherOneByOne.
ZYL_IDEA_LANE_OPERATIONS(__m512i, Avx512, ZYL_AVX512_TARGET)
#include "foundation/archives/internal/idea_lane_primitives_end.h"

// clang-format on

constexpr size_t kAvx512VectorBytes = sizeof(__m512i);

// The first `count` bytes of a vector (none when count <= 0).
__mmask64 LeadingBytes(ptrdiff_t count)
{
    // Covers the vectors of a part group that start at or past the end of the data.
    if (count <= 0)
        return 0;
    // From 64 bytes on the whole mask is set; this branch also keeps the shift below 64, where
    // shifting a 64-bit one would be undefined. count = 24 gives (1 << 24) - 1, the low 24 bits.
    return count >= static_cast<ptrdiff_t>(kAvx512VectorBytes) ? ~__mmask64{0} : (__mmask64{1} << count) - 1;
}

// The blocks short of a whole group go through the lanes too: masked loads read nothing past them
// and masked stores write nothing past them.
ZYL_AVX512_TARGET void CipherPartGroupAvx512(const __m512i* keys, const uint8_t* in, size_t n, uint8_t* out)
{
    // CipherAvx512 calls this only with more than zero and fewer than a whole group of blocks, so
    // bytes stays under the 256 bytes of four vectors.
    const auto bytes = static_cast<ptrdiff_t>(n * kIdeaBlockBytes);
    __mmask64 masks[4];
    __m512i r[4];
    for (int i = 0; i < 4; ++i) {
        // Example n = 10: bytes = 80, so vector 0 gets all 64 bytes, vector 1 the 16 bytes from
        // offset 64, and vectors 2 and 3 the empty mask (80 - 128 and 80 - 192 are negative).
        const auto offset = static_cast<ptrdiff_t>(i * kAvx512VectorBytes);
        masks[i] = LeadingBytes(bytes - offset);
        // Bytes outside the mask load as zero, and nothing past the data is read.
        r[i] = _mm512_maskz_loadu_epi8(masks[i], in + offset);
    }
    // The zero-filled lanes go through the rounds like real blocks; the masked stores drop their
    // results.
    CipherGroupAvx512(keys, r);
    // Writes only the masked bytes, leaving out beyond the n blocks untouched.
    for (int i = 0; i < 4; ++i)
        _mm512_mask_storeu_epi8(out + i * kAvx512VectorBytes, masks[i], r[i]);
}

// Whole groups of 32 blocks in plain vectors, then any rest in one masked group; with n = 70 that
// is 64 blocks and then 6.
ZYL_AVX512_TARGET void CipherAvx512(const IdeaSchedule schedule, const uint8_t* in, size_t n, uint8_t* out)
{
    __m512i keys[kIdeaSubkeys];
    LoadKeysAvx512(schedule, keys);
    const size_t b = CipherWholeGroupsAvx512(keys, in, n, out);
    // Skips the masked pass when the blocks split into whole groups, including n = 0.
    if (b < n)
        CipherPartGroupAvx512(keys, in + b * kIdeaBlockBytes, n - b, out + b * kIdeaBlockBytes);
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#endif // ZYL_IDEA_X86

using CipherFunction = void (*)(const IdeaSchedule, const uint8_t*, size_t, uint8_t*);

// Maps a path to its entry point; kScalar, any other value, and every value on non-x86 builds give
// CipherOneByOne. It checks no availability; the atomic only ever holds values from WidestLanes or
// from the check in SetIdeaLanes.
CipherFunction FunctionOf(IdeaLanes lanes)
{
#ifdef ZYL_IDEA_X86
    if (lanes == IdeaLanes::kAvx512)
        return &CipherAvx512;
    if (lanes == IdeaLanes::kAvx2)
        return &CipherAvx2;
    if (lanes == IdeaLanes::kSse2)
        return &CipherSse2;
#endif
    return &CipherOneByOne;
}

// Probes from widest to narrowest and falls back to kScalar, which is always available.
IdeaLanes WidestLanes()
{
    if (IdeaLanesAvailable(IdeaLanes::kAvx512))
        return IdeaLanes::kAvx512;
    if (IdeaLanesAvailable(IdeaLanes::kAvx2))
        return IdeaLanes::kAvx2;
    return IdeaLanesAvailable(IdeaLanes::kSse2) ? IdeaLanes::kSse2 : IdeaLanes::kScalar;
}

// A function-local static, so the processor is probed on the first call, and C++ makes that first
// initialisation thread-safe.
std::atomic<IdeaLanes>& ChosenLanes()
{
    static std::atomic<IdeaLanes> lanes{WidestLanes()};
    return lanes;
}

} // namespace

// Asks the processor at run time through the GCC and Clang builtin; on non-x86 builds only kScalar
// is available, and unknown values are never available.
bool IdeaLanesAvailable(IdeaLanes lanes)
{
    switch (lanes) {
    case IdeaLanes::kScalar:
        return true;
#ifdef ZYL_IDEA_X86
    case IdeaLanes::kSse2:
        return __builtin_cpu_supports("sse2");
    case IdeaLanes::kAvx2:
        return __builtin_cpu_supports("avx2");
    // Both AVX-512F and AVX-512BW are required, since the 16-bit multiplies, compares and masked
    // byte loads and stores come from BW.
    case IdeaLanes::kAvx512:
        // Like the AVX2 check, it also asks whether the system saves the registers (XCR0).
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
#endif
    default:
        return false;
    }
}

// Relaxed, because only the value itself is shared; no other data is published with it.
IdeaLanes CurrentIdeaLanes()
{
    return ChosenLanes().load(std::memory_order_relaxed);
}

// An unavailable request falls back to the widest path rather than failing: asking for kAvx512 on
// a processor with only AVX2 sets kAvx2. The exchange returns the previous path so a caller can
// restore it.
IdeaLanes SetIdeaLanes(IdeaLanes lanes)
{
    return ChosenLanes().exchange(IdeaLanesAvailable(lanes) ? lanes : WidestLanes());
}

// Reads the path once per call, so a concurrent SetIdeaLanes only affects later calls; the chosen
// function does all n blocks.
void IdeaCipherBlocks(const IdeaSchedule schedule, const uint8_t* in, size_t n, uint8_t* out)
{
    FunctionOf(CurrentIdeaLanes())(schedule, in, n, out);
}
