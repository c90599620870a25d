#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/armature/AnimationData.h"
#include "engine/armature/ArmatureData.h"
#include "engine/armature/TextureData.h"

namespace eng {

// What one armature file holds: skeletons, their movements, image sizes and pivots, and the
// sprite sheets (names relative to the file's folder) whose frames the bones show.
struct ArmatureFileContents {
    std::vector<ArmatureData> armatures;
    std::vector<AnimationData> animations;
    std::vector<TextureData> textures;
    std::vector<std::string> spriteSheets;
};

// Reads an armature file: a JSON object with the optional arrays "armatures", "animations",
// "textures" and "spriteSheets" (the format is described in docs/ASSETS.md). Every named thing
// needs a non-empty "name", every movement a "frameCount" of at least 1 and every key frame a
// "frame" index of at least 0; other fields are optional with the defaults of the data types.
// Unknown keys are ignored. Stateless; any thread.
class ArmatureFileReader {
public:
    // The contents, or nullopt with the reason (naming the bad field's place) in `error`.
    static std::optional<ArmatureFileContents> parse(const std::string& text, std::string& error);
};

}  // namespace eng
