#pragma once

#include <cstdint>
#include <string>

namespace eng {
class Sprite;
}

// One cross-promotion offer, copied by value. The picture is a sprite of the engine's texture
// cache, not owned by the record; null when the offer has none. Two texts and two words are part
// of the record that nothing of the game fills.
struct SPromotionalAd {
    std::string promoName;
    std::string caption;  // not filled
    std::string unit;     // where the offer shows; "paused" after the game resumed
    std::string link;
    uintptr_t firstWord = 0;  // not filled
    eng::Sprite* picture = nullptr;
    uintptr_t secondWord = 0;  // not filled
};

// The host's notice of a newer version of the game.
struct SVersionUpdateData {
    std::string description;
    std::string link;
    bool force = false;
};

// The look of the promotion scene: an image title, "More Games", or no title.
enum ECPSceneMode { CP_SCENE_IMAGE_TITLE = 0, CP_SCENE_MORE_GAMES = 2 };
