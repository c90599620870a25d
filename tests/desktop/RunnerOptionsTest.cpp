/*
 * Checks how the desktop runner turns its command line into options. Each test hands
 * RunnerOptions::parse a list of words and reads the optional it returns: filled when every word
 * was accepted, empty when one was refused. The two helpers that need no argument list,
 * defaultDataDir and parseClock, are called directly with plain strings.
 */
#include "RunnerOptions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(RunnerOptionsTest, ReadsEveryFlag) {
    const auto options = RunnerOptions::parse(
        {"--headless", "--frames",   "120",         "--size",    "360x640",    "--screenshot",
         "out.png",    "--data-dir", "/tmp/d",      "--assets",  "/tmp/a",     "--host",
         "h.json",     "--host-log", "calls.jsonl", "--offline", "--services", "s.json",
         "--level",    "3",          "--script",    "in.txt",    "--classic"});
    // ASSERT rather than EXPECT, because the lines below dereference the optional and must not run
    // when it is empty.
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
    // Zero frames stands for no limit, so the run lasts until the window is closed.
    EXPECT_EQ(options->frames, 0u);
    EXPECT_EQ(options->windowSize, eng::Size(720.f, 1280.f));
    EXPECT_TRUE(options->screenshot.empty());
    EXPECT_FALSE(options->classic);
}

TEST(RunnerOptionsTest, RefusesBadArguments) {
    // Every row must hold at least one word, since the trace below calls front(). The two sizes
    // and the frame count around 2^64 guard against wrap-around: 18446744073709551616 would wrap
    // to 0, the valid default, and 18446744073709551617 to a width of 1.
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
    // 2^64 - 1, the largest value 64 unsigned bits hold; one more is refused above.
    const auto options = RunnerOptions::parse({"--frames", "18446744073709551615"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->frames, 18446744073709551615ull);
}

TEST(RunnerOptionsTest, DefaultDataDirFollowsTheXdgRules) {
    EXPECT_EQ(RunnerOptions::defaultDataDir("/x/share", "/home/u"), "/x/share/bubbles");
    // An empty first argument counts as unset, just like null, and falls back to the home folder.
    // With neither, the result is a relative folder.
    EXPECT_EQ(RunnerOptions::defaultDataDir("", "/home/u"), "/home/u/.local/share/bubbles");
    EXPECT_EQ(RunnerOptions::defaultDataDir(nullptr, "/home/u"), "/home/u/.local/share/bubbles");
    EXPECT_EQ(RunnerOptions::defaultDataDir(nullptr, nullptr), "bubbles-data");
}

}  // namespace

namespace {

TEST(RunnerOptionsTest, TheClockIsAUtcDateOrEpochSeconds) {
    struct Case {
        const char* text;
        std::optional<int64_t> millis;
    };
    // Both notations give milliseconds: 1767999600 seconds times 1000. Zero is a valid time, so
    // failure has to be an empty optional and not 0.
    const Case cases[] = {
        {"2026-01-09T23:00:00Z", 1767999600000LL},
        {"1970-01-01T00:00:00Z", 0},
        {"1767999600", 1767999600000LL},
        {"2026-02-30T00:00:00Z", std::nullopt},  // no such day
        {"2026-01-09T24:00:00Z", std::nullopt},
        {"2026-01-09 23:00:00Z", std::nullopt},
        {"2026-01-09T23:00:00", std::nullopt},
        {"1969-12-31T23:59:59Z", std::nullopt},
        {"-5", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(RunnerOptions::parseClock(c.text), c.millis) << c.text;
    // A clock that cannot be read refuses the whole command line.
    EXPECT_FALSE(RunnerOptions::parse({"--clock", "tomorrow"}));
    const auto options = RunnerOptions::parse({"--clock", "1767999600", "--store", "p.json"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->clockMillis, 1767999600000LL);
    EXPECT_EQ(options->storeFile, "p.json");
}

}  // namespace
