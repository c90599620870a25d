/*
 * Fills a name-to-frame map from sheet files and hands frames out by name. Loading resolves the
 * path, parses the sheet, fetches its image and then makes one frame per entry that fits the
 * image, all of them sharing that texture. The set of resolved paths makes repeated loads return
 * early.
 */
#include "engine/textures/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteSheetFile.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace eng {

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return &cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& file) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(file);
    if (loadedSheets_.count(path))
        return true;
    const std::string text = path.empty() ? std::string() : files->getStringFromFile(path);
    if (text.empty()) {
        ENG_LOGE("sheet", "cannot read sheet \"%s\"", file.c_str());
        return false;
    }
    const std::optional<SpriteSheetFile> sheet = SpriteSheetFile::parse(text, file);
    if (!sheet)
        return false;

    // The slash stays in the folder, so "ui/coins.plist" with image "coin.png" asks for
    // "ui/coin.png".
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    Texture2D* texture = TextureCache::getInstance()->addImage(folder + sheet->image);
    if (!texture) {
        ENG_LOGE("sheet", "sheet \"%s\" has no image \"%s\"", file.c_str(), sheet->image.c_str());
        return false;
    }
    const Rect bounds(0.f, 0.f, static_cast<float>(texture->getPixelsWide()),
                      static_cast<float>(texture->getPixelsHigh()));
    for (const SpriteSheetFile::Frame& frame : sheet->frames) {
        // Checking the right and bottom edges is enough, as the parser refuses negative origins.
        // In a 128 wide image a frame with x 64 and width 64 ends at exactly 128 and is kept.
        if (frame.rect.getMaxX() > bounds.getMaxX() || frame.rect.getMaxY() > bounds.getMaxY()) {
            ENG_LOGW("sheet", "\"%s\": frame \"%s\" lies outside its %dx%d image", file.c_str(),
                     frame.name.c_str(), texture->getPixelsWide(), texture->getPixelsHigh());
            continue;
        }
        frames_[frame.name].reset(SpriteFrame::create(texture, frame.rect));
    }
    // Recorded only once the image is there, so a failed load is tried again on the next call.
    // Skipped frames do not prevent it.
    loadedSheets_.insert(path);
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) {
        ENG_LOGW("sheet", "frame \"%s\" not added: no frame or no name", name.c_str());
        return;
    }
    frames_[name].reset(frame);
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    const auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

// Both go together: with the paths left in place, loading a sheet again would return true without
// restoring its frames.
void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    loadedSheets_.clear();
}

}  // namespace eng
