#pragma once

#include <optional>
#include <string>
#include <vector>

#include "artgen/ArtSpec.h"

namespace artgen {

// A sheet: its frames packed into one image beside a frame list (both in the sheet's folder).
struct SheetSpec {
    std::string name;   // the sheet file, "x.plist"
    std::string image;  // file name in the sheet's folder, "x.png" by default
    std::vector<ArtSpec> frames;
};

// What artgen draws, read from a JSON manifest (the format is described in docs/ASSETS.md):
// single images and sheets, with ranges and defaults expanded and colours filled in.
struct ArtManifest {
    std::vector<ArtSpec> images;
    std::vector<SheetSpec> sheets;

    // Null with `error` set when the text is no manifest or an entry is malformed.
    static std::optional<ArtManifest> parse(const std::string& json, std::string& error);
};

}  // namespace artgen
