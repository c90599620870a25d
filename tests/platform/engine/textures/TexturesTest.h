#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/EngineTest.h"

// A fixture whose packaged assets live in tempDir()/assets, with pictures written there on demand.
// It empties the texture and frame caches around each test, since their keys ("assets/<name>")
// are the same in every test.
class TexturesTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // w x h pixels all of colour `rgba` (R, G, B, A).
    static std::vector<uint8_t> solid(int width, int height, const std::vector<uint8_t>& rgba);
    // Writes a PNG of w x h RGBA `pixels` at assets/<name>, making folders.
    void writePng(const std::string& name, int width, int height, const std::vector<uint8_t>& pixels) const;
    void writeAsset(const std::string& name, const std::string& bytes) const;
    std::vector<uint8_t> readAsset(const std::string& name) const;
    std::string assetPath(const std::string& name) const;
};
