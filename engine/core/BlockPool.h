#pragma once
#include <cstddef>
#include <new>

namespace engine {

// Fixed-size blocks for the engine's many small, short-lived allocations (game objects,
// components, their handle states and component lists), so that a board's worth of objects made
// and destroyed in a frame reuses the same memory instead of churning the general allocator.
// Blocks come in steps of 16 bytes up to kLargestBlock, carved from chunks that are kept for
// the life of the process; larger requests go to the general allocator. Each thread keeps its
// own free lists: a block may be freed on any thread and is then reused by that thread.
// Sanitizer builds hand everything to the general allocator so that use-after-free stays caught.
class BlockPool {
public:
    static constexpr size_t kLargestBlock = 1024;

    static void* Allocate(size_t size);
    // `size` is the one Allocate was given.
    static void Free(void* block, size_t size) noexcept;
    // Bytes held in chunks, in use or free, by all threads (for tests and measurements).
    static size_t reservedBytes();
};

// A standard allocator over BlockPool, for containers and shared states of engine objects.
template <class T>
struct BlockPoolAllocator {
    using value_type = T;
    BlockPoolAllocator() noexcept = default;
    template <class U>
    BlockPoolAllocator(const BlockPoolAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
        if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(BlockPool::Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept { BlockPool::Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const BlockPoolAllocator<U>&) const noexcept {
        return true;
    }
};

} // namespace engine
