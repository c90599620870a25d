#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace eng {

// How each bitmap-font name (".fnt") is drawn: a TrueType family file, a size, a fill colour and
// an optional outline, and optionally a fixed glyph cell. Read from the JSON file "fonts/fontmap.json"
// of the assets, so no page images are needed. Singleton, game thread.
class FontMap {
public:
    // The defaults are the look of a name the map lacks: DejaVu Sans Bold, 32 points, white.
    struct Entry {
        // A font file name, found like any TTF label's font.
        std::string file = "DejaVuSans-Bold.ttf";
        int size = 32;
        Color4B color;
        Color4B outlineColor{0, 0, 0, 255};
        // Pixels; 0 for no outline.
        int outlineWidth = 0;
        // Points; when both are > 0, every glyph is centred in a cell of this size and lines are
        // the cell's height apart.
        Size cell;
    };

    static constexpr const char* kFile = "fonts/fontmap.json";

    // Loads kFile through FileUtils on first use; a missing or bad file gives an empty map (logged).
    static FontMap* getInstance();
    static void destroyInstance();

    // Replaces the entries with those of `json`; entries that fail the checks are skipped, each
    // logged with `source`. False (and no entries) when the text is not a font map at all.
    bool loadFromString(const std::string& json, const std::string& source);

    // The entry for `fntName`, matched as given, then by its last path component.
    std::optional<Entry> find(const std::string& fntName) const;
    // find(), or the default Entry for a name the map lacks (logged once per name).
    Entry entryFor(const std::string& fntName);
    size_t size() const { return entries_.size(); }

private:
    FontMap() = default;

    std::map<std::string, Entry> entries_;
    std::set<std::string> reportedMissing_;
};

}  // namespace eng
