#pragma once

#include <string>
#include <vector>

#include "support/EngineTest.h"

namespace eng {
class Layer;
}

// The popup tests' fixture: the shared engine fixture plus fresh popup singletons (queue, shared
// members, sound player, store and QA flags, the kept map layer), a running scene whose game layer
// hosts the popups, small layouts written on the fly, the built asset directory for the game's
// own layouts, and the log lines written during the test.
class PopupTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The running scene's game layer (its second child), made in SetUp.
    eng::Layer* layer() const { return layer_; }
    // Writes `json` as "<name>.json" to a folder searched before the assets.
    void writeLayout(const std::string& name, const std::string& json);
    // A 600x400 root panel holding a button "x_btn" and `extraChildren` (JSON objects, comma
    // separated), written as `name`.
    void writePanelLayout(const std::string& name, const std::string& extraChildren = "");
    // Reads the game's layouts and art from the build's asset directory.
    static void useBuiltAssets();
    // How many times the host was asked to play `file`.
    size_t plays(const char* file);
    // Log lines (module and text) written since SetUp.
    const std::vector<std::string>& logLines() const { return logLines_; }
    bool logged(const std::string& part) const;
    // Steps frames until `seconds` of game time have passed (rounded up to whole frames).
    void stepSeconds(float seconds);

private:
    eng::Layer* layer_ = nullptr;
    std::vector<std::string> logLines_;
};
