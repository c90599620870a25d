#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/actions/ActionPool.h"

namespace {

using eng::ActionPool;

// A released block comes back for any request of its size class and never while it is in use;
// every byte asked for is usable (the address sanitizer checks the writes), and requests past the
// largest class go to the heap and back.
TEST(ActionPoolTest, BlocksComeBackWithinTheirSizeClass) {
    struct Case {
        std::size_t first, again;
    };
    const Case cases[] = {
        {1, 16}, {16, 9}, {17, 32}, {24, 31}, {ActionPool::kLargest, ActionPool::kLargest - 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        void* block = ActionPool::allocate(c.first);
        std::memset(block, 0xab, c.first);
        void* other = ActionPool::allocate(c.first);
        EXPECT_NE(other, block);
        ActionPool::release(block, c.first);
        void* back = ActionPool::allocate(c.again);
        EXPECT_EQ(back, block);
        std::memset(back, 0xcd, c.again);
        ActionPool::release(back, c.again);
        ActionPool::release(other, c.first);
    }
    void* big = ActionPool::allocate(ActionPool::kLargest + 1);
    std::memset(big, 0, ActionPool::kLargest + 1);
    ActionPool::release(big, ActionPool::kLargest + 1);
    ActionPool::release(nullptr, 8);
}

}  // namespace
