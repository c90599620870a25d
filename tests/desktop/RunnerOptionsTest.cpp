#include "RunnerOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(RunnerOptionsTest, ReadsEveryFlag) {
    const auto options = RunnerOptions::parse(
        {"--headless", "--frames",   "120",         "--size",    "360x640",    "--screenshot",
         "out.png",    "--data-dir", "/tmp/d",      "--assets",  "/tmp/a",     "--host",
         "h.json",     "--host-log", "calls.jsonl", "--offline", "--services", "s.json",
         "--level",    "3",          "--script",    "in.txt",    "--classic"});
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->frames, 120u);
    EXPECT_EQ(options->windowSize, eng::Size(360.f, 640.f));
    EXPECT_EQ(options->screenshot, "out.png");
    EXPECT_EQ(options->dataDir, "/tmp/d");
    EXPECT_EQ(options->assetsDir, "/tmp/a");
    EXPECT_EQ(options->hostScript, "h.json");
    EXPECT_EQ(options->hostLog, "calls.jsonl");
    EXPECT_TRUE(options->offline);
    EXPECT_EQ(options->servicesFile, "s.json");
    EXPECT_TRUE(options->classic);
    EXPECT_EQ(options->level, 3);
    EXPECT_EQ(options->script, "in.txt");
}

TEST(RunnerOptionsTest, DefaultsToAPortraitWindowRunningUntilClosed) {
    const auto options = RunnerOptions::parse({});
    ASSERT_TRUE(options);
    EXPECT_FALSE(options->headless);
    EXPECT_EQ(options->frames, 0u);
    EXPECT_EQ(options->windowSize, eng::Size(720.f, 1280.f));
    EXPECT_TRUE(options->screenshot.empty());
    EXPECT_FALSE(options->classic);
}

TEST(RunnerOptionsTest, RefusesBadArguments) {
    const std::vector<std::vector<std::string>> cases = {
        {"--size", "0x100"},
        {"--size", "100x"},
        {"--size", "x100"},
        {"--size", "100X100"},
        {"--size", "-5x100"},
        {"--size", "20000x100"},
        {"--size", "10x10x10"},
        {"--size"},
        {"--frames", "-1"},
        {"--frames", "ten"},
        {"--frames"},
        {"--screenshot"},
        {"--fullscreen"},
        {"headless"},
        {"--host"},
        {"--frames", "18446744073709551616"},
        {"--size", "18446744073709551617x100"},
        {"--size", "100x99999999999999999999999"},
        {"--level", "0"},
        {"--level", "-2"},
        {"--level"},
        {"--script"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
        EXPECT_FALSE(RunnerOptions::parse(args));
    }
}

TEST(RunnerOptionsTest, TakesTheLargestFrameCount) {
    const auto options = RunnerOptions::parse({"--frames", "18446744073709551615"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->frames, 18446744073709551615ull);
}

TEST(RunnerOptionsTest, DefaultDataDirFollowsTheXdgRules) {
    EXPECT_EQ(RunnerOptions::defaultDataDir("/x/share", "/home/u"), "/x/share/bubbles");
    EXPECT_EQ(RunnerOptions::defaultDataDir("", "/home/u"), "/home/u/.local/share/bubbles");
    EXPECT_EQ(RunnerOptions::defaultDataDir(nullptr, "/home/u"), "/home/u/.local/share/bubbles");
    EXPECT_EQ(RunnerOptions::defaultDataDir(nullptr, nullptr), "bubbles-data");
}

}  // namespace
