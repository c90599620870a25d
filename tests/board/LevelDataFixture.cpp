/*
 * Gives the level-data tests fresh singletons and a way to install levels without packaged files.
 * installLevels sends the levels through a real file and LevelCase, and restart drops what was
 * cached from the store so that a test can read its values back.
 */
#include "board/LevelDataFixture.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/LogManager.h"
#include "board/FBUserDefault.h"
#include "board/LevelCase.h"
#include "board/LevelsFactory.h"
#include "board/SharedMembers.h"
#include "boosts/BoostManager.h"
#include "boosts/BucketManager.h"
#include "boosts/OutOfMovesManager.h"
#include "economy/MonetizingRemoteConfig.h"
#include "economy/RoiOrOrg.h"
#include "engine/store/UserDefault.h"
#include "host/substitute/SubstituteHost.h"
#include "levelset/LevelSetWriter.h"

void LevelDataFixture::SetUp() {
    EngineTest::SetUp();
    forgetSingletons();
}

// Reverses the order of SetUp, so the singletons go while what EngineTest set up still exists.
void LevelDataFixture::TearDown() {
    forgetSingletons();
    EngineTest::TearDown();
}

// Leaves out eng::UserDefault, which restart destroys itself.
void LevelDataFixture::forgetSingletons() {
    puzzle::SharedMembers::destroyInstance();
    puzzle::LevelsFactory::destroyInstance();
    LevelCase::destroyInstance();
    FBUserDefault::destroyInstance();
    RoiOrOrg::destroyInstance();
    LogManager::destroyInstance();
    BoostManager::destroyInstance();
    BucketManager::destroyInstance();
    OutOfMovesManager::destroyInstance();
    MonetizingRemoteConfig::destroyInstance();
}

void LevelDataFixture::installLevels(const std::vector<level_class>& levels) {
    const std::string dataDir = tempDir() + "/data";
    std::filesystem::create_directories(dataDir + "/files");
    std::string error;
    const std::optional<std::vector<uint8_t>> bytes = levelset::LevelSetWriter::write("TEST", levels, error);
    // On failure this leaves installLevels alone; the calling test goes on without levels.
    ASSERT_TRUE(bytes) << error;
    // The temporary stream closes at the end of the statement, so the file is complete before
    // initLevels reads it.
    std::ofstream(dataDir + "/files/test.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    host().script("plinvaro/zirir/main/PlinvaroOriginal", "getDataDirPath", dataDir);
    LevelCase::getInstance()->initLevels();
}

std::vector<level_class> LevelDataFixture::emptyLevels(int count) {
    return std::vector<level_class>(static_cast<size_t>(count));
}

void LevelDataFixture::restart() {
    // Instance pointers fetched before a restart dangle afterwards and have to be fetched again.
    eng::UserDefault::destroyInstance();
    puzzle::SharedMembers::destroyInstance();
    puzzle::LevelsFactory::destroyInstance();
    FBUserDefault::destroyInstance();
    RoiOrOrg::destroyInstance();
}
