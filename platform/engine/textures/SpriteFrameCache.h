#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Ref.h"

namespace eng {

class SpriteFrame;

// Named frames shared by the whole game, from sprite sheets (see SpriteSheetFile) or added one by
// one. Retains its frames. A missing name gives null, never a stand-in frame: callers probe names
// to count animation frames. A name added again replaces the frame it had. Singleton, game thread.
class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Adds every frame of the sheet `file` (a name resolved through FileUtils, kept under the
    // game's ".plist" names), whose image lies in the sheet's folder and is loaded through the
    // texture cache. A sheet already loaded is not read again. False, logged, when the sheet or its
    // image cannot be read; frames whose rect leaves the image are skipped, logged.
    bool addSpriteFramesWithFile(const std::string& file);
    // Null frames and empty names are ignored, logged.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // Drops every frame and forgets the loaded sheets (tests, shutdown).
    void removeSpriteFrames();

private:
    SpriteFrameCache() = default;

    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::unordered_set<std::string> loadedSheets_;  // resolved paths
};

}  // namespace eng
