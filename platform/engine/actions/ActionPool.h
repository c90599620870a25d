#pragma once

#include <cstddef>

namespace eng {

// Recycled memory for actions and the parts they own (a sequence's children, a call's function),
// so that running actions every frame stops calling the heap once the pool holds enough blocks.
// Blocks come in size classes of kGranule bytes up to kLargest; a freed block goes back to the
// free list of its class on the freeing thread and is never handed back to the heap until that
// thread ends. Larger requests go straight to the heap. Any thread; each thread has its own lists.
// With the address sanitizer a block in a free list is poisoned, so a use after its release is
// still reported.
class ActionPool {
public:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kLargest = 512;

    // At least `bytes` bytes, aligned for any scalar type; throws std::bad_alloc like new.
    static void* allocate(std::size_t bytes);
    // Gives back a block from allocate; `bytes` must be the size it was asked with. Null is ignored.
    static void release(void* block, std::size_t bytes) noexcept;
};

}  // namespace eng
