#pragma once

#include <gtest/gtest.h>

#include <string>

namespace eng {
class Scene;
}
namespace host {
class SubstituteHost;
}

// The shared fixture of every test: a fresh director stepped frame by frame with exact 1/60 s
// steps, a set clock that advances with the frames, a seeded rand(), a temporary directory that
// holds the writable data (the key-value store lives there), and the substitute host in its
// neutral profile: strict (a call of a method the host does not have fails the test), with its
// call log, scripted answers, and callbacks that wait for deliverHostCallbacks().
class EngineTest : public ::testing::Test {
public:
    static constexpr float kFrame = 1.f / 60.f;
    // 2026-01-05 09:00:00 UTC, a Monday.
    static constexpr long long kStartMillis = 1767603600000LL;

protected:
    void SetUp() override;
    void TearDown() override;

    // Steps the director `frames` times by `dt`, advancing the clock by the same amount.
    void step(int frames = 1, float dt = kFrame);
    // Runs `scene` (a new empty scene when null) and steps one frame so it is running.
    eng::Scene* runScene(eng::Scene* scene = nullptr);
    const std::string& tempDir() const { return tempDir_; }
    host::SubstituteHost& host() { return *host_; }
    // Replaces the host with a fresh one of `desktop` or neutral profile, strict and manual.
    host::SubstituteHost& installHost(bool desktop);
    // Runs the host callbacks sent so far on a host thread, then steps one frame so what they
    // queued for the game thread runs.
    void deliverHostCallbacks();

private:
    std::string tempDir_;
    host::SubstituteHost* host_ = nullptr;  // owned by the installed host
};
