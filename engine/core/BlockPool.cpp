#include "engine/core/BlockPool.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <utility>

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr size_t kGrain = 16;
constexpr size_t kClasses = BlockPool::kLargestBlock / kGrain;
constexpr size_t kChunkBytes = 64 * 1024;

// Free blocks are kept as a stack of addresses rather than a list threaded through the blocks:
// taking one then reads the stack (contiguous, prefetched) instead of chasing a pointer into
// cold memory. Once many blocks were freed since the stack was last put in order, it is sorted
// again, highest address at the bottom: a burst of allocations after a big destroy pass (a
// cleared board, an undone paste) then takes the freed blocks lowest address first, so the new
// objects are laid out in memory in the order they are made and are walked front to back, as
// with fresh memory. The few blocks freed since stay on top and are reused first, while warm.
struct FreeStack {
    void** items;
    size_t count, capacity;
    size_t sortedCount;  // items below this index are in descending address order
};
// Plain data, so it stays usable while other thread-local and static objects are torn down.
// New blocks of every size are cut one after another from the same chunk, as the parts of one
// object are made together: an object's blocks then sit side by side, as they would with the
// general allocator. Chunks are never given back: a block freed on another thread must always
// stay valid memory.
struct ThreadPool {
    FreeStack cls[kClasses];
    void** scratch;
    size_t scratchCapacity;
    size_t* counts;
    char* next;
    char* end;
};
thread_local ThreadPool t_pool;
std::atomic<size_t> g_reserved{0};

[[gnu::noinline]] void Grow(FreeStack& stack, size_t atLeast) {
    size_t capacity = stack.capacity ? stack.capacity : 256;
    while (capacity < atLeast) capacity *= 2;
    auto* items = static_cast<void**>(std::realloc(stack.items, capacity * sizeof(void*)));
    if (!items) throw std::bad_alloc();
    stack.items = items;
    stack.capacity = capacity;
}

// Descending by address, in four passes of 12 bits over the address above the 16-byte grain
// (48 bits, all a user-space address has).
[[gnu::noinline]] void SortDescending(FreeStack& stack) {
    constexpr size_t kDigits = 1 << 12;
    const size_t n = stack.count;
    // Objects freed in the order they were made come back in ascending order: turning the stack
    // over is enough.
    void** const items = stack.items;
    if (std::is_sorted(items, items + n, std::greater<>())) {
        stack.sortedCount = n;
        return;
    }
    if (std::is_sorted(items, items + n)) {
        std::reverse(items, items + n);
        stack.sortedCount = n;
        return;
    }
    if (!t_pool.counts) {
        t_pool.counts = static_cast<size_t*>(std::malloc(kDigits * sizeof(size_t)));
        if (!t_pool.counts) return;  // unsorted still works, only in a worse order
    }
    if (n > t_pool.scratchCapacity) {
        auto* s = static_cast<void**>(std::realloc(t_pool.scratch, n * sizeof(void*)));
        if (!s) return;
        t_pool.scratch = s;
        t_pool.scratchCapacity = n;
    }
    size_t* counts = t_pool.counts;
    void** from = stack.items;
    void** to = t_pool.scratch;
    for (unsigned pass = 0; pass < 4; ++pass) {
        const unsigned shift = 4 + 12 * pass;
        auto digit = [shift](void* p) { return kDigits - 1 - ((reinterpret_cast<uintptr_t>(p) >> shift) & (kDigits - 1)); };
        std::fill(counts, counts + kDigits, size_t{0});
        for (size_t i = 0; i < n; ++i) ++counts[digit(from[i])];
        size_t sum = 0;
        for (size_t d = 0; d < kDigits; ++d) {
            const size_t k = counts[d];
            counts[d] = sum;
            sum += k;
        }
        for (size_t i = 0; i < n; ++i) to[counts[digit(from[i])]++] = from[i];
        std::swap(from, to);
    }
    // An even number of passes ends back in the stack's own buffer.
    stack.sortedCount = n;
}

[[gnu::noinline]] void* CutFromNewChunk(size_t block) {
    // What is left of the old chunk is too small for this block; it stays unused.
    auto* chunk = static_cast<char*>(::operator new(kChunkBytes));
    g_reserved.fetch_add(kChunkBytes, std::memory_order_relaxed);
    t_pool.next = chunk + block;
    t_pool.end = chunk + kChunkBytes;
    return chunk;
}

} // namespace

void* BlockPool::Allocate(size_t size) {
    if (!kPooled || size > kLargestBlock) return ::operator new(size);
    const size_t cls = size == 0 ? 0 : (size - 1) / kGrain;
    FreeStack& stack = t_pool.cls[cls];
    if (stack.count) {
        // Sorting pays once many blocks came back out of order: at least 1,024 and an eighth.
        const size_t unsorted = stack.count - stack.sortedCount;
        if (unsorted >= 1024 && unsorted * 8 >= stack.count) SortDescending(stack);
        void* b = stack.items[--stack.count];
        if (stack.sortedCount > stack.count) stack.sortedCount = stack.count;
        return b;
    }
    const size_t block = (cls + 1) * kGrain;
    if (static_cast<size_t>(t_pool.end - t_pool.next) < block) return CutFromNewChunk(block);
    void* b = t_pool.next;
    t_pool.next += block;
    return b;
}

void BlockPool::Free(void* block, size_t size) noexcept {
    if (!block) return;
    if (!kPooled || size > kLargestBlock) {
        ::operator delete(block);
        return;
    }
    const size_t cls = size == 0 ? 0 : (size - 1) / kGrain;
    FreeStack& stack = t_pool.cls[cls];
    if (stack.count == stack.capacity) {
        try {
            Grow(stack, stack.count + 1);
        } catch (...) {
            return;  // no room to note it: the block stays unused, which is only a small leak
        }
    }
    stack.items[stack.count++] = block;
}

size_t BlockPool::reservedBytes() { return g_reserved.load(std::memory_order_relaxed); }

} // namespace engine
