#include "messaging/internal/small_array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <type_traits>
#include <vector>

namespace {

// The array points into itself: a copy or a move would point into the other one.
static_assert(!std::is_copy_constructible_v<LSmallArray<int, 2>> &&
              !std::is_move_constructible_v<LSmallArray<int, 2>>);
static_assert(!std::is_copy_assignable_v<LSmallArray<int, 2>> &&
              !std::is_move_assignable_v<LSmallArray<int, 2>>);

struct Item
{
    int32_t key;
    uint64_t payload;
};

// Random insertions anywhere and removals anywhere, held to a plain vector: the array keeps the
// same elements in the same order while it fills its own room, moves to the heap and shrinks
// back below its own room again. Some insertions copy one of the array's own elements, which the
// insertion moves or which growing frees.
template <size_t LocalCount> void FollowsAPlainVector(unsigned seed)
{
    constexpr int kSteps = 3000;
    constexpr int kStepsAPhase = 200;
    // The lengths that the phases hover about, in turn: within the array's own room, and well
    // beyond it.
    constexpr size_t kShort = 2;
    constexpr size_t kLong = 40;
    LSmallArray<Item, LocalCount> array;
    std::vector<Item> model;
    std::mt19937 random(seed);
    for (int step = 0; step < kSteps; ++step) {
        const size_t target = (step / kStepsAPhase) % 2 == 0 ? kLong : kShort;
        const bool insert = model.empty() || random() % (target + 1) >= model.size();
        if (insert) {
            const size_t at = random() % (model.size() + 1);
            const bool ownElement = !model.empty() && random() % 4 == 0;
            const Item fresh{step, random()};
            const size_t from = ownElement ? random() % model.size() : 0;
            const Item& item = ownElement ? array[from] : fresh;
            const Item expected = ownElement ? model[from] : fresh;
            ASSERT_TRUE(at == model.size() ? array.PushBack(item) : array.Insert(at, item)) << step;
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), expected);
        } else {
            const size_t at = random() % model.size();
            array.Erase(at);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
        }
        ASSERT_EQ(array.size(), model.size()) << step;
        ASSERT_EQ(array.empty(), model.empty()) << step;
        ASSERT_EQ(array.end() - array.begin(), static_cast<std::ptrdiff_t>(model.size())) << step;
        for (size_t i = 0; i < model.size(); ++i) {
            ASSERT_EQ(array[i].key, model[i].key) << step << " at " << i;
            ASSERT_EQ(array[i].payload, model[i].payload) << step << " at " << i;
        }
        if (!model.empty()) {
            ASSERT_EQ(array.front().key, model.front().key) << step;
            ASSERT_EQ(array.back().key, model.back().key) << step;
        }
    }
}

TEST(SmallArray, FollowsAPlainVectorThroughInsertionsAndRemovalsAnywhere)
{
    FollowsAPlainVector<1>(3);
    FollowsAPlainVector<2>(4);
    FollowsAPlainVector<5>(5);
}

} // namespace
