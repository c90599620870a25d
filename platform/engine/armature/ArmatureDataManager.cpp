/*
 * Keeps the shared registry that armatures are built from and fills it from parsed files or direct
 * calls. addArmatureFileInfo() resolves the path, parses the whole text, and only then passes each
 * entry to the same add methods that code can call, so both routes get the same sorting and
 * checks. Entries are held as shared pointers to const data, so readers share them without
 * copying.
 */
#include "engine/armature/ArmatureDataManager.h"

#include <algorithm>
#include <optional>

#include "engine/armature/ArmatureFileReader.h"
#include "engine/armature/TweenEasing.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/textures/SpriteFrameCache.h"

namespace eng {
namespace {

ArmatureDataManager* g_instance = nullptr;

// Searches with find() because operator[] would insert an empty entry for an unknown name, which
// hasArmatureData() would then count as registered.
template <class Map>
typename Map::mapped_type lookup(const Map& map, const std::string& name) {
    const auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

}  // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
    if (!g_instance)
        g_instance = new ArmatureDataManager();
    return g_instance;
}

void ArmatureDataManager::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& file) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(file);
    if (loadedFiles_.count(path))
        return true;

    const std::string text = files->getStringFromFile(path);
    // An empty file is treated like an unreadable one, since both arrive here as empty text.
    if (text.empty()) {
        ENG_LOGW("armature", "cannot read the armature file \"%s\"", file.c_str());
        return false;
    }
    std::string error;
    const std::optional<ArmatureFileContents> contents = ArmatureFileReader::parse(text, error);
    if (!contents) {
        ENG_LOGW("armature", "invalid armature file \"%s\": %s", file.c_str(), error.c_str());
        return false;
    }
    // Recorded only after parsing succeeds, so a missing or invalid file can be tried again. A
    // sheet that fails below does not undo this, so a second call for the same file will not retry
    // it.
    loadedFiles_.insert(path);
    for (const ArmatureData& data : contents->armatures) addArmatureData(data);
    for (const AnimationData& data : contents->animations) addAnimationData(data);
    for (const TextureData& data : contents->textures) addTextureData(data);

    const size_t slash = file.find_last_of('/');
    // Keeps the slash, so "anim/hero.json" gives "anim/" and a bare file name gives "".
    const std::string folder = slash == std::string::npos ? "" : file.substr(0, slash + 1);
    for (const std::string& sheet : contents->spriteSheets) {
        if (!SpriteFrameCache::getInstance()->addSpriteFramesWithFile(folder + sheet))
            ENG_LOGW("armature", "\"%s\": sprite sheet \"%s\" did not load", file.c_str(), sheet.c_str());
    }
    return true;
}

void ArmatureDataManager::addArmatureData(const ArmatureData& data) {
    // Makes a new object instead of writing into the old one, which is what leaves existing
    // holders' data untouched.
    armatures_[data.name] = std::make_shared<const ArmatureData>(data);
}

void ArmatureDataManager::addAnimationData(const AnimationData& data) {
    auto sorted = std::make_shared<AnimationData>(data);
    for (MovementData& movement : sorted->movements) {
        for (MovementBoneData& track : movement.bones) {
            // ArmatureAnimation's key frame search needs this order. The stable sort keeps keys
            // with equal indices in the order they were given.
            std::stable_sort(
                track.frames.begin(), track.frames.end(),
                [](const FrameData& a, const FrameData& b) { return a.frameIndex < b.frameIndex; });
            for (const FrameData& frame : track.frames) {
                if (!TweenEasing::isKnown(frame.tween)) {
                    ENG_LOGW("armature", "%s/%s/%s: tween code %d plays linear", data.name.c_str(),
                             movement.name.c_str(), track.bone.c_str(), frame.tween);
                }
            }
        }
    }
    animations_[data.name] = std::move(sorted);
}

void ArmatureDataManager::addTextureData(const TextureData& data) {
    textures_[data.name] = std::make_shared<const TextureData>(data);
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const {
    return lookup(armatures_, name);
}

std::shared_ptr<const AnimationData> ArmatureDataManager::getAnimationData(const std::string& name) const {
    return lookup(animations_, name);
}

std::shared_ptr<const TextureData> ArmatureDataManager::getTextureData(const std::string& image) const {
    if (auto exact = lookup(textures_, image))
        return exact;
    const size_t dot = image.find_last_of('.');
    const size_t slash = image.find_last_of('/');
    // A dot before the last slash belongs to a folder: "v1.2/wand" has no extension to strip,
    // while "ui/wand.png" is retried as "ui/wand".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return nullptr;
    return lookup(textures_, image.substr(0, dot));
}

}  // namespace eng
