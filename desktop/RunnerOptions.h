#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

// The desktop runner's command line.
struct RunnerOptions {
    bool headless = false;
    // Stop after this many frames; 0 runs until the window closes.
    unsigned long long frames = 0;
    eng::Size windowSize{720.f, 1280.f};
    std::string screenshot;
    std::string dataDir;
    std::string assetsDir;

    // Null (with a message on stderr) for a bad command line.
    static std::optional<RunnerOptions> parse(const std::vector<std::string>& args);
    static const char* usage();
};
