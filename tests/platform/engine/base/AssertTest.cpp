/*
 * Checks what a failed engine assertion does with and without a handler. With the recording
 * handler the code carries on after the failure, so tests can compare the collected messages;
 * without one the process aborts.
 */
#include "engine/base/Assert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace {

// Installs a handler that records each failure and returns, and restores the previous one.
class AssertTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler holds a pointer to this fixture, so TearDown must put the previous one back
        // before the fixture is destroyed.
        previous_ = eng::Assert::setHandler([this](const eng::AssertFailure& failure) {
            failures_.push_back(std::string(failure.module) + ": " + failure.message);
        });
    }
    void TearDown() override { eng::Assert::setHandler(previous_); }

    std::vector<std::string> failures_;

private:
    eng::Assert::Handler previous_;
};

// A destructor that retains and releases its own object is caught, and the object still goes.
TEST_F(AssertTest, RetainAndReleaseDuringDestructionAreTrappedAndIgnored) {
    struct SelfRetaining : eng::Ref {
        explicit SelfRetaining(bool* gone) : gone_(gone) {}
        ~SelfRetaining() override {
            retain();
            release();
            *gone_ = true;
        }
        bool* gone_;
    };
    bool gone = false;
    (new SelfRetaining(&gone))->release();
    // The flag is set after both trapped calls, so it shows that they returned and the destructor
    // ran on.
    EXPECT_TRUE(gone);
    EXPECT_EQ(failures_, (std::vector<std::string>{"ref: retain of an object that is being destroyed",
                                                   "ref: release of an object that is being destroyed"}));
}

TEST_F(AssertTest, HoldingConditionsReportNothing) {
    // The macro yields the value of its condition, so a caller can branch on it when the handler
    // returns.
    EXPECT_TRUE(ENG_ASSERT("ref", 1 + 1 == 2, "arithmetic"));
    EXPECT_FALSE(ENG_ASSERT("ref", 1 + 1 == 3, "arithmetic"));
    EXPECT_EQ(failures_, (std::vector<std::string>{"ref: arithmetic"}));
}

// Uses TEST and not the fixture, so no recording handler is in place. The abort happens in a child
// process, whose error output must contain the message.
TEST(AssertDeathTest, WithoutAHandlerAFailureIsLoggedAndAborts) {
    EXPECT_DEATH(ENG_ASSERT("ref", false, "no handler installed"), "no handler installed");
}

}  // namespace
