/*
 * Reads two level sets into memory and hands out single levels from the set that the shared
 * members select at the moment of each call. initLevels has to run first, since GetLevelByIndex
 * answers null until the active set is marked as loaded. The two lookups treat a number out of
 * range differently: GetLevelByIndex moves it to the nearest available level, getLevelObject
 * answers an empty one.
 */
#include "board/LevelCase.h"

#include <algorithm>
#include <utility>

#include "app/SharedMethods.h"
#include "app/myutils.h"
#include "board/LevelSetReader.h"
#include "board/SharedMembers.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace {

constexpr const char* kModule = "levels";
constexpr const char* kOverrideFile = "test.bin";

LevelCase* g_instance = nullptr;

}  // namespace

LevelCase* LevelCase::getInstance() {
    if (!g_instance)
        g_instance = new LevelCase();
    return g_instance;
}

void LevelCase::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

void LevelCase::initLevels() {
    // Both files pass through one buffer: the second reuses the memory the first was read into.
    std::vector<uint8_t> fileData;
    initLevels(firstLoaded_, firstLevels_, CPI_USERS_LEVELS_BIN, fileData);
    // Both reads write the same file head and set id, so the second set's values replace the
    // first's whenever its head can be read.
    initLevels(secondLoaded_, secondLevels_, ROI_USERS_LEVELS_BIN, fileData);
}

void LevelCase::initLevels(bool& loaded, std::vector<level_class>& levels, const std::string& fileName) {
    std::vector<uint8_t> fileData;
    initLevels(loaded, levels, fileName, fileData);
}

void LevelCase::initLevels(bool& loaded, std::vector<level_class>& levels, const std::string& fileName,
                           std::vector<uint8_t>& fileData) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    const std::string dataDir = SharedMethods::getDataDirPath();
    if (!dataDir.empty())
        files->addSearchPath(dataDir + "/files");
    // A set is filled only while it is empty, so pointers already handed out into a filled vector
    // are not invalidated by another call.
    if (levels.empty()) {
        std::string path = fileName;
        const std::string override = files->fullPathForFilename(kOverrideFile);
        // Getting the bare name back is taken to mean that no such file was found; any other
        // result is used as the path.
        if (override != kOverrideFile) {
            ENG_LOGI(kModule, "%s stands for %s", override.c_str(), fileName.c_str());
            path = override;
        }
        files->getDataFromFile(path, fileData);
        LevelSetReader::Result set = LevelSetReader::decodeFile(path, fileData);
        if (set.headRead) {
            fileHead_ = set.head;
            levelSetId_ = LevelSetReader::formatSetId(set.tag, myutils::calcHashxx32(path, fileData, 0));
        }
        levels = std::move(set.levels);
    }
    loaded = true;
}

const std::vector<level_class>& LevelCase::activeLevels() const {
    return puzzle::SharedMembers::getInstance()->GetBinLevelsType() == 2 ? secondLevels_ : firstLevels_;
}

bool LevelCase::activeLoaded() const {
    return puzzle::SharedMembers::getInstance()->GetBinLevelsType() == 2 ? secondLoaded_ : firstLoaded_;
}

const level_class* LevelCase::GetLevelByIndex(int level, int /*group*/) {
    return loadCurrentLevel(level, activeLoaded(), activeLevels());
}

const level_class* LevelCase::loadCurrentLevel(int level, bool loaded,
                                               const std::vector<level_class>& levels) const {
    if (!loaded) {
        ENG_LOGW(kModule, "level %d asked for before its level set was read", level);
        return nullptr;
    }
    if (levels.empty())
        return nullptr;
    if (level < 1)
        level = 1;
    const int greatest = GetGreatestLevel();
    // The greatest level is 0 when the active set is empty, and then no cap is applied here.
    if (greatest > 0 && level > greatest)
        level = greatest;
    // GetGreatestLevel counts the active set, while `levels` is whatever the caller passed, so the
    // index is also held to this vector's size. In the puzzle map with 3100 levels, level 5000
    // becomes 3070 and index 3069.
    const size_t index = std::min(static_cast<size_t>(level), levels.size()) - 1;
    return &levels[index];
}

int LevelCase::GetGreatestLevel() const {
    const int count = static_cast<int>(activeLevels().size());
    if (MAX_AVAILABLE_LEVEL_INT != 0 && puzzle::SharedMembers::getInstance()->gameMode == 0)
        return std::min(count, MAX_AVAILABLE_LEVEL_INT);
    return count;
}

const level_class& LevelCase::getLevelObject(int level) const {
    // Static because the method returns a reference, which must stay valid after the call.
    static const level_class empty;
    const int type = puzzle::SharedMembers::getInstance()->GetBinLevelsType();
    if (type != 1 && type != 2)
        return empty;
    const std::vector<level_class>& levels = activeLevels();
    if (level < 1 || static_cast<size_t>(level) > levels.size()) {
        ENG_LOGW(kModule, "level %d is outside the %zu levels of set %d", level, levels.size(), type);
        return empty;
    }
    return levels[static_cast<size_t>(level) - 1];
}
