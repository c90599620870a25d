#pragma once

#include <optional>
#include <string>
#include <vector>

#include "artgen/ArtEntry.h"

namespace artgen {

// A sheet: its frames packed into one image beside a frame list (both in the sheet's folder).
struct SheetEntry {
    std::string name;   // the sheet file, "x.plist"
    std::string image;  // file name in the sheet's folder, "x.png" by default
    std::vector<ArtEntry> frames;
};

// What artgen draws, read from a JSON manifest (the format is described in docs/ASSETS.md):
// single images and sheets, with ranges and defaults expanded and colours filled in.
struct ArtManifest {
    std::vector<ArtEntry> images;
    std::vector<SheetEntry> sheets;

    // Null with `error` set when the text is no manifest or an entry is malformed.
    static std::optional<ArtManifest> parse(const std::string& json, std::string& error);
};

}  // namespace artgen
