#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/text/Font.h"

namespace eng {

// Finds font files by name and keeps each opened size, so labels of the same font share one face.
// A name is looked for through FileUtils (search paths, then the asset root), then in the system
// font directory; a name found nowhere falls back to the DejaVu file the caller names (logged once
// per name). Fonts are shared: a label keeps its font alive even after the cache is destroyed.
// Singleton, game thread.
class FontCache {
public:
    // Where the DejaVu fonts are installed, and the files used when a name is not found.
    static constexpr const char* kSystemFontDirectory = "/usr/share/fonts/truetype/dejavu/";
    static constexpr const char* kSans = "DejaVuSans.ttf";
    static constexpr const char* kSansBold = "DejaVuSans-Bold.ttf";

    static FontCache* getInstance();
    // Drops every cached font (tests, shutdown); fonts still held elsewhere stay open.
    static void destroyInstance();

    // The font file `name` at `pointSize` with an outline of `outlineWidth` pixels, or the system
    // file `fallback` (one of the constants above) when `name` is found nowhere. Never null: when
    // no file at all can be read the font has no face and measures with a fixed advance.
    std::shared_ptr<const Font> getFont(const std::string& name, const std::string& fallback, int pointSize,
                                        int outlineWidth = 0);

    // The path `name` resolves to ("" when found nowhere): a FileUtils path, or a path in the
    // system font directory.
    static std::string resolve(const std::string& name);

private:
    FontCache() = default;

    // The file's bytes, read once per path; empty when it cannot be read.
    std::shared_ptr<const std::vector<uint8_t>> bytesOf(const std::string& path);

    std::map<std::string, std::shared_ptr<const std::vector<uint8_t>>> files_;
    std::map<std::pair<std::string, std::pair<int, int>>, std::shared_ptr<const Font>> fonts_;
    std::set<std::string> reportedMissing_;
};

}  // namespace eng
