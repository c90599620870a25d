#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {

// The contents of a sprite sheet file: a JSON object naming the sheet's image and its frames.
//
//   {"image": "coin.png",
//    "frames": [{"name": "coin_00.png", "x": 0, "y": 0, "w": 64, "h": 64}, ...]}
//
// "image" is relative to the sheet's own folder; without it the image is the sheet's file name
// with its extension replaced by ".png". Rects are whole pixels with the origin at the image's top
// left. Plain data, any thread.
struct SpriteSheetFile {
    struct Frame {
        std::string name;
        Rect rect;
    };

    std::string image;
    std::vector<Frame> frames;

    // Null, logged, when `text` is no JSON object with a "frames" array. A frame without a name or
    // with a negative or empty rect is skipped with a logged line. `sheetName` names the file in
    // log lines and gives the default image.
    static std::optional<SpriteSheetFile> parse(const std::string& text, const std::string& sheetName);
};

}  // namespace eng
