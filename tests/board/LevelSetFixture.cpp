/*
 * Clears the shared instances both before and after a test, so state from earlier code cannot
 * reach it and its own cannot leak out. writeAsset builds its path from assets_, so it needs SetUp
 * to have run.
 */
#include "board/LevelSetFixture.h"

#include <filesystem>
#include <fstream>

#include "board/ChallengeLevelCase.h"
#include "board/LevelCase.h"
#include "board/SharedMembers.h"
#include "engine/files/FileUtils.h"

void LevelSetFixture::SetUp() {
    EngineTest::SetUp();
    resetSingletons();
    assets_ = tempDir() + "/assets";
    std::filesystem::create_directories(assets_);
    eng::FileUtils::getInstance()->setAssetRoot(assets_);
}

void LevelSetFixture::TearDown() {
    resetSingletons();
    EngineTest::TearDown();
}

void LevelSetFixture::resetSingletons() {
    LevelCase::destroyInstance();
    ChallengeLevelCase::destroyInstance();
    puzzle::SharedMembers::destroyInstance();
}

void LevelSetFixture::write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The unnamed stream is closed at the end of this statement, so the bytes are in the file when
    // the call returns.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void LevelSetFixture::writeAsset(const std::string& name, const std::vector<uint8_t>& bytes) const {
    write(assets_ + "/" + name, bytes);
}
