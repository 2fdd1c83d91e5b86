#include "engine/core/BlockPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

namespace engine {
namespace {

// A size no engine type has, so that only this test's blocks are in its free list.
constexpr size_t kSize = 1017;

std::vector<void*> AllocateMany(size_t n) {
    std::vector<void*> blocks(n);
    for (void*& b : blocks) b = BlockPool::Allocate(kSize);
    return blocks;
}

// After a big destroy pass the freed blocks come back lowest address first, whatever order they
// were freed in, so that what is made next lies in memory in the order it is made; each freed
// block is handed out once. A few blocks freed later are reused first.
TEST(BlockPoolTest, ABurstAfterManyFreesTakesTheBlocksInAddressOrder) {
    std::vector<void*> blocks = AllocateMany(5000);
    if (BlockPool::reservedBytes() == 0) {
        for (void* b : blocks) BlockPool::Free(b, kSize);
        GTEST_SKIP() << "this build hands every block to the general allocator";
    }
    const std::set<void*> mine(blocks.begin(), blocks.end());
    std::shuffle(blocks.begin(), blocks.end(), std::mt19937(7));
    for (void* b : blocks) BlockPool::Free(b, kSize);

    std::vector<void*> again = AllocateMany(5000);
    EXPECT_TRUE(std::is_sorted(again.begin(), again.end()));
    EXPECT_EQ(std::set<void*>(again.begin(), again.end()), mine);

    BlockPool::Free(again[10], kSize);
    BlockPool::Free(again[20], kSize);
    EXPECT_EQ(BlockPool::Allocate(kSize), again[20]);
    EXPECT_EQ(BlockPool::Allocate(kSize), again[10]);

    // Freed in the order they were made (and so by address), they come back in it too.
    for (void* b : again) BlockPool::Free(b, kSize);
    std::vector<void*> third = AllocateMany(5000);
    EXPECT_EQ(third, again);
    for (void* b : third) BlockPool::Free(b, kSize);
}

} // namespace
} // namespace engine
