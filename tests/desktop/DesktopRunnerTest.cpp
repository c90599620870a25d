#include "DesktopRunner.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/director/PlatformView.h"
#include "engine/files/FileUtils.h"
#include "support/EngineTest.h"

namespace {

class DesktopRunnerTest : public EngineTest {
protected:
    // The runner sets process-wide state: the files and the default frame size.
    void TearDown() override {
        eng::FileUtils::destroyInstance();
        eng::PlatformView::setDefaultFrameSize(defaultFrame_);
        EngineTest::TearDown();
    }

    RunnerOptions headless(const std::string& screenshot) const {
        RunnerOptions options;
        options.headless = true;
        options.frames = 3;
        options.windowSize = eng::Size(90.f, 160.f);
        options.screenshot = screenshot;
        options.dataDir = tempDir() + "/data/bubbles";
        return options;
    }

    const eng::Size defaultFrame_ = eng::PlatformView::getDefaultFrameSize();
};

TEST_F(DesktopRunnerTest, HeadlessRunWritesTheLastFrameAndCreatesTheDataDir) {
    const std::string shot = tempDir() + "/shot.png";
    DesktopRunner runner(headless(shot));
    EXPECT_EQ(runner.run(nullptr), 0);

    EXPECT_TRUE(std::filesystem::is_directory(tempDir() + "/data/bubbles"));
    EXPECT_EQ(eng::FileUtils::getInstance()->getWritablePath(), tempDir() + "/data/bubbles/");
    SDL_Surface* image = IMG_Load(shot.c_str());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->w, 90);
    EXPECT_EQ(image->h, 160);
    SDL_FreeSurface(image);
}

TEST_F(DesktopRunnerTest, FailsWhenTheScreenshotCannotBeWritten) {
    DesktopRunner runner(headless(tempDir() + "/no/such/dir/shot.png"));
    EXPECT_EQ(runner.run(nullptr), 1);
}

TEST_F(DesktopRunnerTest, StopsWhenAsked) {
    RunnerOptions options = headless("");
    options.frames = 0;
    volatile std::sig_atomic_t stop = 1;
    DesktopRunner runner(options);
    EXPECT_EQ(runner.run(&stop), 0);
}

TEST(DesktopRunnerFitTest, ScalesTheWindowDownToTheScreenKeepingTheAspect) {
    struct Case {
        eng::Size frame;
        SDL_Point available;
        SDL_Point expected;
    };
    const Case cases[] = {
        {{720.f, 1280.f}, {1920, 1040}, {585, 1040}},
        {{720.f, 1280.f}, {600, 2000}, {600, 1066}},
        {{720.f, 1280.f}, {3840, 2160}, {720, 1280}},
        {{720.f, 1280.f}, {0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        const SDL_Point size = DesktopRunner::fitWindow(c.frame, c.available);
        EXPECT_EQ(size.x, c.expected.x);
        EXPECT_EQ(size.y, c.expected.y);
    }
}

}  // namespace
