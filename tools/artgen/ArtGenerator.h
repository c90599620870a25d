#pragma once

#include <string>

#include "artgen/ArtManifest.h"
#include "artgen/LabelFont.h"

namespace artgen {

// Writes a manifest's placeholders as files: each image as PNG (JPEG for ".jpg" names), and each
// sheet as its packed image plus its frame list in the engine's sheet format, at
// <outDir>/<name>, making folders. Failures are logged.
class ArtGenerator {
public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    explicit ArtGenerator(const std::string& fontPath = kDefaultFont) : font_(fontPath) {}

    // Names that exist under `keepDir` (when not empty) are real art and are left alone; a sheet is
    // left alone when its frame list exists there. True when every other file was written.
    bool generate(const ArtManifest& manifest, const std::string& outDir, const std::string& keepDir = "");

    int writtenFiles() const { return written_; }

private:
    bool writeImage(const ArtEntry& spec, const std::string& path);
    bool writeSheet(const SheetEntry& sheet, const std::string& outDir);

    LabelFont font_;
    int written_ = 0;
};

}  // namespace artgen
