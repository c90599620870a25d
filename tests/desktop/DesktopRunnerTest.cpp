/*
 * Runs the desktop program inside the test process, headless and for a few frames, and judges it
 * by its exit status, its files and its log. Status 0 is a run that ended normally, 1 a screenshot
 * that could not be written and 2 an option refused before the first frame. The fixture supplies
 * options that work, and a test changes the ones it is about. The signal and window size tests
 * call static functions and need no fixture.
 */
#include "DesktopRunner.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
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
        // The parent folder does not exist yet either, so a run has to create both levels.
        options.dataDir = tempDir() + "/data/bubbles";
        return options;
    }

    // Read when the fixture is built, before a runner can change the default, so TearDown has the
    // old value to put back.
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

// An option whose value cannot be used ends the run with status 2 and one line saying what is
// wrong, before any frame: nothing of a session is played only to be lost.
TEST_F(DesktopRunnerTest, RefusesOptionValuesThatCannotBeUsed) {
    const std::string file = tempDir() + "/a-file";
    std::ofstream(file) << "x";
    // Opening a FIFO to read normally blocks until someone opens it to write, and nobody does
    // here, so a runner that did not look at the file type first would hang.
    const std::string fifo = tempDir() + "/a-fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // This is well-formed JSON, so parsing succeeds and the refusal has to come from checking the
    // values.
    const std::string broken = tempDir() + "/broken.json";
    std::ofstream(broken) << R"({"offline": "no"})";

    struct Case {
        const char* what;
        std::function<void(RunnerOptions&)> change;
    };
    const Case cases[] = {
        {"--assets missing", [&](RunnerOptions& o) { o.assetsDir = tempDir() + "/nonexistent"; }},
        {"--assets a file", [&](RunnerOptions& o) { o.assetsDir = file; }},
        {"--host missing", [&](RunnerOptions& o) { o.hostScript = tempDir() + "/none.json"; }},
        {"--host a folder", [&](RunnerOptions& o) { o.hostScript = tempDir(); }},
        {"--host a FIFO", [&](RunnerOptions& o) { o.hostScript = fifo; }},
        {"--host not of the form", [&](RunnerOptions& o) { o.hostScript = broken; }},
        {"--host-log in no folder", [&](RunnerOptions& o) { o.hostLog = tempDir() + "/no/calls.jsonl"; }},
        {"--data-dir under a file", [&](RunnerOptions& o) { o.dataDir = file + "/data"; }},
        {"--data-dir a file", [&](RunnerOptions& o) { o.dataDir = file; }},
        {"--data-dir taking no files", [&](RunnerOptions& o) { o.dataDir = "/proc"; }},
        {"--store no JSON object", [&](RunnerOptions& o) { o.storeFile = file; }},
        {"--store missing", [&](RunnerOptions& o) { o.storeFile = tempDir() + "/none.json"; }},
    };
    const std::string shot = tempDir() + "/shot.png";
    for (const Case& c : cases) {
        RunnerOptions options = headless(shot);
        c.change(options);
        std::vector<std::string> lines;
        eng::Log::setSink([&](eng::LogLevel level, const std::string& module, const std::string& line) {
            if (level >= eng::LogLevel::Warning)
                lines.push_back(module + ": " + line);
        });
        DesktopRunner runner(options);
        EXPECT_EQ(runner.run(nullptr), 2) << c.what;
        // The sink holds a reference to lines, which dies at the end of this pass, so it is taken
        // out before that.
        eng::Log::setSink({});
        EXPECT_EQ(lines.size(), 1u) << c.what << ::testing::PrintToString(lines);
        EXPECT_FALSE(std::filesystem::exists(shot)) << c.what;
    }
}

TEST_F(DesktopRunnerTest, ASetClockMovesWithTheFrames) {
    RunnerOptions options = headless("");
    options.frames = 60;
    options.clockMillis = 1767999600000LL;
    DesktopRunner runner(options);
    ASSERT_EQ(runner.run(nullptr), 0);
    // 60 frames make up one second, so the clock stands 1000 ms past its start; the 20 ms leave
    // room for about one frame more or less.
    EXPECT_NEAR(static_cast<double>(eng::Clock::nowMillis()), 1767999600000.0 + 1000.0, 20.0);
}

// The first SIGINT or SIGTERM asks the game to end; a second ends the process at once.
TEST(DesktopRunnerSignalTest, ASecondStopSignalEndsTheProcess) {
    const std::pair<int, int> cases[] = {{SIGINT, SIGINT}, {SIGTERM, SIGINT}, {SIGINT, SIGTERM}};
    for (const auto& [first, second] : cases) {
        // EXPECT_EXIT runs the block in a child process, so the signal kills that and not the test
        // program. Status 3 says the first signal did not set the flag and 4 that the child
        // outlived the second; neither passes for a death by signal.
        EXPECT_EXIT(
            {
                const volatile std::sig_atomic_t* stop = DesktopRunner::installStopSignals();
                std::raise(first);
                if (!*stop)
                    _exit(3);
                std::raise(second);
                _exit(4);
            },
            ::testing::KilledBySignal(second), "")
            << first << " then " << second;
    }
}

TEST(DesktopRunnerFitTest, ScalesTheWindowDownToTheScreenKeepingTheAspect) {
    struct Case {
        eng::Size frame;
        SDL_Point available;
        SDL_Point expected;
    };
    // The scale is the smallest of the width ratio, the height ratio and 1. 1040 / 1280 = 0.8125
    // gives a width of 720 * 0.8125 = 585, and 600 / 720 gives a height of 1066.67, cut to 1066. A
    // larger screen does not enlarge the window, and with no room at all it is still 1 by 1.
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
