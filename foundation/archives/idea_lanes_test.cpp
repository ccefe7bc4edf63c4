#include "foundation/archives/idea_lanes.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Bytes after the blocks that no path may touch.
constexpr size_t kGuardBytes = 64;
constexpr uint8_t kGuard = 0xA5;

// Words that reach the special cases of the multiplication: 0 (for 65536), 1 and 65535.
uint16_t EdgyWord(std::mt19937& random)
{
    static constexpr uint16_t kEdges[] = {0x0000, 0x0001, 0xFFFF, 0x8000};
    return random() % 4 == 0 ? kEdges[random() % 4] : static_cast<uint16_t>(random());
}

// Every vector path gives the bytes of the one-block code, for both directions, random keys,
// lengths that leave blocks over, unaligned buffers, and in place; the bytes around the blocks
// stay as they were (the widest lanes take the blocks left over with masked loads and stores).
TEST(IdeaLanes, VectorPathsMatchTheOneBlockCode)
{
    std::mt19937 random(2024);
    const IdeaLanes chosen = CurrentIdeaLanes();
    for (int round = 0; round < 200; ++round) {
        uint16_t key[kIdeaKeyWords];
        for (uint16_t& word : key)
            word = EdgyWord(random);
        IdeaSchedule encrypt;
        IdeaSchedule decrypt;
        IdeaExpandKey(key, encrypt);
        IdeaInvertKey(encrypt, decrypt);
        // Up to three groups of the widest lanes and any part of one more.
        const size_t blocks = random() % (4 * kIdeaWidestLaneBlocks);
        const size_t offset = random() % 8;
        const size_t end = offset + blocks * kIdeaBlockBytes;
        std::vector<uint8_t> in(end + kGuardBytes, kGuard);
        for (size_t i = offset; i < end; i += 2) {
            const uint16_t word = EdgyWord(random);
            in[i] = static_cast<uint8_t>(word >> 8);
            in[i + 1] = static_cast<uint8_t>(word);
        }
        for (const uint16_t* schedule : {encrypt, decrypt}) {
            std::vector<uint8_t> expected = in;
            for (size_t b = 0; b < blocks; ++b)
                IdeaCipherBlock(schedule, in.data() + offset + b * kIdeaBlockBytes,
                                expected.data() + offset + b * kIdeaBlockBytes);
            for (const IdeaLanes lanes :
                 {IdeaLanes::kScalar, IdeaLanes::kSse2, IdeaLanes::kAvx2, IdeaLanes::kAvx512}) {
                if (!IdeaLanesAvailable(lanes))
                    continue;
                SetIdeaLanes(lanes);
                std::vector<uint8_t> out(in.size(), kGuard);
                IdeaCipherBlocks(schedule, in.data() + offset, blocks, out.data() + offset);
                EXPECT_EQ(out, expected) << "lanes " << static_cast<int>(lanes) << " round " << round;
                std::vector<uint8_t> inPlace = in;
                IdeaCipherBlocks(schedule, inPlace.data() + offset, blocks, inPlace.data() + offset);
                EXPECT_EQ(inPlace, expected) << "in place, lanes " << static_cast<int>(lanes);
            }
        }
    }
    SetIdeaLanes(chosen);
}

TEST(IdeaLanes, TheWidestAvailablePathIsChosen)
{
    const IdeaLanes chosen = CurrentIdeaLanes();
    EXPECT_TRUE(IdeaLanesAvailable(chosen));
    if (IdeaLanesAvailable(IdeaLanes::kAvx512)) {
        EXPECT_EQ(chosen, IdeaLanes::kAvx512);
    } else if (IdeaLanesAvailable(IdeaLanes::kAvx2)) {
        EXPECT_EQ(chosen, IdeaLanes::kAvx2);
    }
    EXPECT_TRUE(IdeaLanesAvailable(IdeaLanes::kScalar));
}

} // namespace
