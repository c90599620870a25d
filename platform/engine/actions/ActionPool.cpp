/*
 * Recycles small blocks through per-thread free lists, one for each size class, and sends larger
 * requests straight to the heap. A released block joins the list of the thread that releases it
 * and is reused there by a later allocate() of the same class. Callers must give release() the
 * size they asked for, since the block does not record it.
 */
#include "engine/actions/ActionPool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ENG_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENG_POOL_ASAN 1
#endif
#endif

#ifdef ENG_POOL_ASAN
#include <sanitizer/asan_interface.h>
#define ENG_POOL_POISON(block, bytes) ASAN_POISON_MEMORY_REGION(block, bytes)
#define ENG_POOL_UNPOISON(block, bytes) ASAN_UNPOISON_MEMORY_REGION(block, bytes)
#else
#define ENG_POOL_POISON(block, bytes) ((void)(block), (void)(bytes))
#define ENG_POOL_UNPOISON(block, bytes) ((void)(block), (void)(bytes))
#endif

namespace eng {
namespace {

constexpr std::size_t kClasses = ActionPool::kLargest / ActionPool::kGranule;

struct FreeBlock {
    FreeBlock* next;
};

// One thread's free lists; its blocks go back to the heap when the thread ends. Blocks released
// after that (by the destructors of static objects, which run later) go straight to the heap.
struct FreeLists {
    FreeBlock* heads[kClasses] = {};
    bool closed = false;

    ~FreeLists() {
        closed = true;
        for (std::size_t k = 0; k < kClasses; ++k) {
            const std::size_t bytes = (k + 1) * ActionPool::kGranule;
            while (FreeBlock* block = heads[k]) {
                ENG_POOL_UNPOISON(block, bytes);
                heads[k] = block->next;
                ::operator delete(block);
            }
        }
    }
};

thread_local FreeLists lists;

// The class of a request of 1..kLargest bytes.
std::size_t classOf(std::size_t bytes) {
    // The minus one keeps exact multiples in the lower class: kGranule bytes map to class 0,
    // kGranule + 1 to class 1.
    return (bytes - 1) / ActionPool::kGranule;
}

}  // namespace

void* ActionPool::allocate(std::size_t bytes) {
    if (bytes == 0)
        bytes = 1;
    if (bytes > kLargest || lists.closed)
        return ::operator new(bytes);
    const std::size_t k = classOf(bytes);
    // The full class size is allocated, not the request, so the block can later serve any size in
    // its class.
    const std::size_t blockBytes = (k + 1) * kGranule;
    if (FreeBlock* block = lists.heads[k]) {
        // The link lies inside the poisoned area, so the block is unpoisoned before next is read.
        ENG_POOL_UNPOISON(block, blockBytes);
        lists.heads[k] = block->next;
        return block;
    }
    return ::operator new(blockBytes);
}

void ActionPool::release(void* block, std::size_t bytes) noexcept {
    if (!block)
        return;
    if (bytes == 0)
        bytes = 1;
    if (bytes > kLargest || lists.closed) {
        ::operator delete(block);
        return;
    }
    const std::size_t k = classOf(bytes);
    auto* free = static_cast<FreeBlock*>(block);
    free->next = lists.heads[k];
    lists.heads[k] = free;
    ENG_POOL_POISON(block, (k + 1) * kGranule);
}

}  // namespace eng
