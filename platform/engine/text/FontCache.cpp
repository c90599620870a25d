/*
 * Turns a font name into a path, then hands out one shared font per path, point size and outline
 * width, built on file bytes that are themselves kept once per path. Lookup goes from name to path
 * to font to bytes, and each stage fills its map on first use.
 */
#include "engine/text/FontCache.h"

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace eng {

namespace {
FontCache* instance = nullptr;
}

FontCache* FontCache::getInstance() {
    if (!instance)
        instance = new FontCache();
    return instance;
}

void FontCache::destroyInstance() {
    delete instance;
    instance = nullptr;
}

std::string FontCache::resolve(const std::string& name) {
    if (name.empty())
        return "";
    const FileUtils* files = FileUtils::getInstance();
    if (files->isFileExist(name))
        return files->fullPathForFilename(name);
    // Only the last component is tried there: "fonts/DejaVuSans.ttf" becomes the system directory
    // plus "DejaVuSans.ttf".
    const size_t slash = name.find_last_of('/');
    const std::string system =
        kSystemFontDirectory + (slash == std::string::npos ? name : name.substr(slash + 1));
    return files->isFileExist(system) ? system : "";
}

std::shared_ptr<const Font> FontCache::getFont(const std::string& name, const std::string& fallback,
                                               int pointSize, int outlineWidth) {
    std::string path = resolve(name);
    if (path.empty()) {
        path = std::string(kSystemFontDirectory) + fallback;
        if (reportedMissing_.insert(name).second) {
            ENG_LOGW("text", "font \"%s\" not found; using %s", name.c_str(), path.c_str());
        }
    }
    // Keyed by resolved path rather than by name, so different names that end at the same file
    // share a font. A new key starts as a null pointer and is filled just below.
    std::shared_ptr<const Font>& font = fonts_[{path, {pointSize, outlineWidth}}];
    if (!font)
        font = std::make_shared<const Font>(bytesOf(path), pointSize, outlineWidth, path);
    return font;
}

std::shared_ptr<const std::vector<uint8_t>> FontCache::bytesOf(const std::string& path) {
    std::shared_ptr<const std::vector<uint8_t>>& bytes = files_[path];
    if (!bytes) {
        const FileUtils* files = FileUtils::getInstance();
        if (files->isFileExist(path)) {
            bytes = std::make_shared<const std::vector<uint8_t>>(files->getDataFromFile(path));
        } else {
            ENG_LOGE("text", "no font file at %s; text is measured with a fixed advance", path.c_str());
            // The empty result is stored too, so a missing file is looked up and logged once per
            // path.
            bytes = std::make_shared<const std::vector<uint8_t>>();
        }
    }
    return bytes;
}

}  // namespace eng
