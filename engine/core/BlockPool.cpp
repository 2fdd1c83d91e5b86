#include "engine/core/BlockPool.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace engine {
namespace {

// Off for now: a full board placed and cleared measured twice as slow with the pooled blocks as
// with the general allocator (their reuse order scatters a new board's objects over memory), so
// every request goes to the general allocator until the pool keeps objects together.
#if 1
constexpr bool kPooled = false;
#elif defined(__SANITIZE_ADDRESS__)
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
// cold memory, so a burst of allocations does not wait on one cache miss after another.
struct FreeStack {
    void** items;
    size_t count, capacity;
};
// Plain data, so it stays usable while other thread-local and static objects are torn down.
// New blocks of every size are cut one after another from the same chunk, as the parts of one
// object are made together: an object's blocks then sit side by side, as they would with the
// general allocator. Chunks are never given back: a block freed on another thread must always
// stay valid memory.
struct ThreadPool {
    FreeStack cls[kClasses];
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
    if (stack.count) return stack.items[--stack.count];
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
