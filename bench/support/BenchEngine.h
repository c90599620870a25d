#pragma once

#include <string>

namespace eng {
class Scene;
}

namespace bench {

// The engine as the game's tests see it, for benchmarks: a temporary writable directory (so the
// SQLite store of the desktop starts empty), the build's asset directory as the asset root, a set clock,
// srand(1), the substitute host in its neutral profile with callbacks held back, and a director running an
// empty scene, stepped in whole frames of 1/60 s.
//
// One at a time; construct it inside a benchmark function and let it go at the end. Game thread.
class BenchEngine {
public:
    static constexpr float kFrame = 1.f / 60.f;

    BenchEngine();
    ~BenchEngine();
    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;

    // The running scene (owned by the director).
    eng::Scene* scene() const { return scene_; }
    // Runs `frames` director frames of kFrame each, advancing the clock with them.
    void step(int frames = 1);
    const std::string& tempDir() const { return tempDir_; }

private:
    std::string tempDir_;
    eng::Scene* scene_ = nullptr;
};

}  // namespace bench
