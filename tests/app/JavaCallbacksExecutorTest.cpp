/*
 * Checks that callables handed to JavaCallbacksExecutor from other threads wait for the next
 * frame, run there in the order they arrived, and may queue further callables. The fixture first
 * drops leftovers from the shared instance and then schedules its updates, without which step()
 * would not run the queue.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "app/JavaCallbacksExecutor.h"
#include "support/EngineTest.h"

namespace {

class JavaCallbacksExecutorTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        JavaCallbacksExecutor::getInstance()->pullCallbacks();
        JavaCallbacksExecutor::getInstance()->scheduleUpdates();
    }
};

TEST_F(JavaCallbacksExecutorTest, CallablesFromSeveralThreadsRunInArrivalOrderInOneFrame) {
    std::vector<int> ran;
    std::vector<int> appended;
    std::mutex appendOrder;
    std::vector<std::thread> threads;
    for (int i = 0; i < 3; ++i) {
        threads.emplace_back([&, i] {
            // The append order is the order the executor's lock was taken; record it the same way.
            std::lock_guard<std::mutex> lock(appendOrder);
            appended.push_back(i);
            JavaCallbacksExecutor::getInstance()->executeOnGameThread([&ran, i] { ran.push_back(i); });
        });
    }
    // Joining first ensures that all three callables are queued before the frame. The empty list
    // then shows that none ran on the thread that queued it.
    for (auto& thread : threads) thread.join();
    EXPECT_TRUE(ran.empty());
    step();
    EXPECT_EQ(ran, appended);
}

TEST_F(JavaCallbacksExecutorTest, ACallableQueuedByACallableRunsInTheNextFrame) {
    std::vector<std::string> ran;
    auto* executor = JavaCallbacksExecutor::getInstance();
    executor->executeOnGameThread([&] {
        ran.push_back("first");
        // This is queued while the frame is already running its callables, so it has to wait for
        // the second step().
        executor->executeOnGameThread([&] { ran.push_back("second"); });
    });
    step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

}  // namespace
