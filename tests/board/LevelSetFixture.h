#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/EngineTest.h"

// Fixture of the level-set reading tests: the level cases and the shared members start afresh in
// each test, and a folder of the temporary directory is the packaged asset root.
class LevelSetFixture : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes `bytes` to `path`, making its folders.
    static void write(const std::string& path, const std::vector<uint8_t>& bytes);
    // Writes `bytes` as the packaged file `name`.
    void writeAsset(const std::string& name, const std::vector<uint8_t>& bytes) const;

    std::string assets_;

private:
    static void resetSingletons();
};
