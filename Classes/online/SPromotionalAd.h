#pragma once

#include <string>

namespace eng {
class Sprite;
}

// One cross-promotion offer, copied by value. The picture is a sprite of the engine's texture
// cache, not owned by the record; null when the offer has none.
struct SPromotionalAd {
    std::string promoName;
    std::string unit;  // where the offer shows; "paused" after the game resumed
    std::string link;
    eng::Sprite* picture = nullptr;
};
