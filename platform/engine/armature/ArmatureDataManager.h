#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/armature/AnimationData.h"
#include "engine/armature/ArmatureData.h"
#include "engine/armature/TextureData.h"

namespace eng {

// The registry of skeletons (ArmatureData), their movements (AnimationData, under the skeleton's
// name) and image sizes and pivots (TextureData, under the image's name), filled from armature
// files or from code. Registering a name again replaces what it had; armatures made earlier keep
// the data they were made with. Singleton, game thread.
class ArmatureDataManager {
public:
    static ArmatureDataManager* getInstance();
    // Forgets everything (tests, shutdown); the next getInstance() starts empty.
    static void destroyInstance();

    // Reads the armature file `file` (a name resolved through FileUtils; our JSON whatever the
    // extension) and registers all it holds, then loads the sprite sheets it lists, from the file's
    // folder, into the sprite-frame cache. A file already read is not read again. False, logged,
    // when it is missing or invalid, and then nothing of it is registered; a sheet that fails to
    // load is logged and leaves its bones without images.
    bool addArmatureFileInfo(const std::string& file);

    // Key frames are sorted by frame index; unknown tween codes are logged (they play linear).
    void addArmatureData(const ArmatureData& data);
    void addAnimationData(const AnimationData& data);
    void addTextureData(const TextureData& data);

    // Null when nothing is registered under the name.
    std::shared_ptr<const ArmatureData> getArmatureData(const std::string& name) const;
    std::shared_ptr<const AnimationData> getAnimationData(const std::string& name) const;
    // Under `image`, else under `image` without its extension ("wand.png" finds "wand").
    std::shared_ptr<const TextureData> getTextureData(const std::string& image) const;
    bool hasArmatureData(const std::string& name) const { return armatures_.count(name) != 0; }

private:
    ArmatureDataManager() = default;

    std::unordered_map<std::string, std::shared_ptr<const ArmatureData>> armatures_;
    std::unordered_map<std::string, std::shared_ptr<const AnimationData>> animations_;
    std::unordered_map<std::string, std::shared_ptr<const TextureData>> textures_;
    std::unordered_set<std::string> loadedFiles_;  // resolved paths
};

}  // namespace eng
