#include "engine/render/ParallelFor.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <cstdlib>
#include <vector>

namespace {

using engine::ParallelFor;

TEST(ParallelForTest, RunsEveryPieceOnce) {
    std::vector<std::atomic<int>> hits(1000);
    ParallelFor::Run(static_cast<int>(hits.size()), [&](int i) { hits[static_cast<size_t>(i)]++; });
    for (auto& h : hits) ASSERT_EQ(h.load(), 1);
}

// Limits the process to the first two cores it may use, then answers whether the pool, made on
// first use, has one worker beside the caller.
[[noreturn]] void ExitWithPoolSizeForTwoCores(const cpu_set_t& allowed) {
    cpu_set_t two;
    CPU_ZERO(&two);
    int taken = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed)) continue;
        CPU_SET(cpu, &two);
        ++taken;
    }
    if (sched_setaffinity(0, sizeof(two), &two) != 0) std::exit(2);
    std::exit(ParallelFor::workerCount() == 1 ? 0 : 1);
}

// A process limited to two cores (taskset, a container) gets one worker beside the caller, not
// one per core of the machine. The pool is made on first use, so this runs in a fresh process.
TEST(ParallelForDeathTest, SizesItselfFromTheCoresItMayUse) {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    if (CPU_COUNT(&allowed) < 2) GTEST_SKIP() << "needs two usable cores";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitWithPoolSizeForTwoCores(allowed), testing::ExitedWithCode(0), "");
}

} // namespace
