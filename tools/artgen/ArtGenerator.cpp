/*
 * Paints the entries of a parsed manifest into SDL surfaces and saves them under an output folder.
 * The images come first, then the sheets, both without the names found in the keep folder. An
 * image gets a surface of its own, while a sheet's frames are packed first and painted into one
 * shared surface. The same layout drives the painting and the frame list, so the two describe the
 * same places. A failed file makes the result false but does not stop the rest.
 */
#include "artgen/ArtGenerator.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cjson/cJSON.h>

#include <filesystem>
#include <fstream>

#include "artgen/ArtLog.h"
#include "artgen/ArtPainter.h"
#include "artgen/SheetPacker.h"
#include "engine/base/JsonDocument.h"

namespace artgen {
namespace {

// Case-sensitive. The size test comes first because the subtraction would wrap around for a text
// shorter than the tail.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool makeParent(const std::string& path) {
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (error)
        ARTGEN_LOGE("cannot make the folder of %s: %s", path.c_str(), error.message().c_str());
    return !error;
}

bool save(SDL_Surface* surface, const std::string& path) {
    if (!makeParent(path))
        return false;
    const bool jpeg = endsWith(path, ".jpg") || endsWith(path, ".jpeg");
    // Both SDL_image calls return 0 on success; 90 is the JPEG quality.
    if ((jpeg ? IMG_SaveJPG(surface, path.c_str(), 90) : IMG_SavePNG(surface, path.c_str())) != 0) {
        ARTGEN_LOGE("cannot write %s: %s", path.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

std::string sheetText(const SheetEntry& sheet, const SheetPacker::Layout& layout) {
    // The document owns the whole tree: the array and its frames are attached to it and freed with
    // it.
    const eng::JsonDocument root = eng::adoptJson(cJSON_CreateObject());
    cJSON_AddStringToObject(root.get(), "image", sheet.image.c_str());
    cJSON* frames = cJSON_AddArrayToObject(root.get(), "frames");
    for (size_t i = 0; i < sheet.frames.size(); ++i) {
        cJSON* frame = cJSON_CreateObject();
        cJSON_AddStringToObject(frame, "name", sheet.frames[i].name.c_str());
        cJSON_AddNumberToObject(frame, "x", layout.places[i].x);
        cJSON_AddNumberToObject(frame, "y", layout.places[i].y);
        cJSON_AddNumberToObject(frame, "w", sheet.frames[i].width);
        cJSON_AddNumberToObject(frame, "h", sheet.frames[i].height);
        cJSON_AddItemToArray(frames, frame);
    }
    return eng::printJson(root.get(), true).value_or("") + "\n";
}

}  // namespace

bool ArtGenerator::writeImage(const ArtEntry& spec, const std::string& path) {
    SDL_Surface* surface = ArtPainter(font_).paint(spec);
    if (!surface) {
        ARTGEN_LOGE("cannot make a %dx%d picture for %s: %s", spec.width, spec.height, spec.name.c_str(),
                    SDL_GetError());
        return false;
    }
    const bool saved = save(surface, path);
    SDL_FreeSurface(surface);
    // A bool adds 1 or 0, so a failed save is not counted.
    written_ += saved;
    return saved;
}

bool ArtGenerator::writeSheet(const SheetEntry& sheet, const std::string& outDir) {
    std::vector<SheetPacker::Size> sizes;
    for (const ArtEntry& frame : sheet.frames) sizes.push_back({frame.width, frame.height});
    // Sizes go in by frame order and places are read back by the same index, here and in
    // sheetText.
    const SheetPacker::Layout layout = SheetPacker::pack(sizes);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        ARTGEN_LOGE("cannot make the %dx%d image of %s: %s", layout.width, layout.height, sheet.name.c_str(),
                    SDL_GetError());
        return false;
    }
    // Clears to transparent, which is what remains wherever no frame paints.
    SDL_FillRect(surface, nullptr, 0);
    const ArtPainter painter(font_);
    for (size_t i = 0; i < sheet.frames.size(); ++i)
        painter.paint(surface, layout.places[i].x, layout.places[i].y, sheet.frames[i]);

    const std::filesystem::path sheetPath = std::filesystem::path(outDir) / sheet.name;
    // The image goes first: save makes the folder that the frame list is then opened in, and
    // without an image no list is written.
    const bool saved = save(surface, (sheetPath.parent_path() / sheet.image).string());
    SDL_FreeSurface(surface);
    if (!saved)
        return false;
    std::ofstream out(sheetPath, std::ios::binary | std::ios::trunc);
    out << sheetText(sheet, layout);
    if (!out) {
        ARTGEN_LOGE("cannot write %s", sheetPath.string().c_str());
        return false;
    }
    written_ += 2;
    return true;
}

bool ArtGenerator::generate(const ArtManifest& manifest, const std::string& outDir,
                            const std::string& keepDir) {
    auto kept = [&keepDir](const std::string& name) {
        std::error_code error;
        // This overload of exists does not throw; a path that cannot be checked counts as not
        // kept.
        return !keepDir.empty() && std::filesystem::exists(std::filesystem::path(keepDir) / name, error);
    };
    bool ok = true;
    // The write stands left of && so that it runs even after an earlier failure.
    for (const ArtEntry& spec : manifest.images)
        if (!kept(spec.name))
            ok = writeImage(spec, (std::filesystem::path(outDir) / spec.name).string()) && ok;
    for (const SheetEntry& sheet : manifest.sheets)
        if (!kept(sheet.name))
            ok = writeSheet(sheet, outDir) && ok;
    return ok;
}

}  // namespace artgen
