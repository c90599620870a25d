/*
 * Reads the JSON font map into a table from bitmap-font names to looks, and answers lookups from
 * it. The singleton loads the file when it is first asked for; each entry is checked in full
 * before it is stored, so one bad entry costs only itself. Lookups hand out copies, which a later
 * reload does not touch.
 */
#include "engine/text/FontMap.h"

#include <cjson/cJSON.h>

#include <cmath>
#include <memory>

#include "engine/base/JsonDocument.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace eng {

namespace {

FontMap* instance = nullptr;

constexpr int kMaxSize = 512;
constexpr int kMaxOutline = 32;
constexpr int kMaxCell = 1024;

// A whole number in [low, high].
bool readInt(const cJSON* item, int low, int high, int& out) {
    if (!cJSON_IsNumber(item))
        return false;
    const double value = item->valuedouble;
    if (value != std::floor(value) || value < low || value > high)
        return false;
    out = static_cast<int>(value);
    return true;
}

// [r, g, b] or [r, g, b, a], each 0..255.
bool readColor(const cJSON* item, Color4B& out) {
    const int count = cJSON_IsArray(item) ? cJSON_GetArraySize(item) : 0;
    if (count != 3 && count != 4)
        return false;
    // Alpha starts at 255, so [255, 128, 0] reads as an opaque colour.
    int channels[4] = {0, 0, 0, 255};
    for (int i = 0; i < count; ++i) {
        if (!readInt(cJSON_GetArrayItem(item, i), 0, 255, channels[i]))
            return false;
    }
    out = Color4B{static_cast<uint8_t>(channels[0]), static_cast<uint8_t>(channels[1]),
                  static_cast<uint8_t>(channels[2]), static_cast<uint8_t>(channels[3])};
    return true;
}

// Why `item` is not an entry, or null when it is one (then `out` holds it).
const char* readEntry(const cJSON* item, FontMap::Entry& out) {
    if (!cJSON_IsObject(item))
        return "not an object";
    const cJSON* file = cJSON_GetObjectItemCaseSensitive(item, "file");
    if (!cJSON_IsString(file) || file->valuestring[0] == '\0')
        return "\"file\" is not a file name";
    out.file = file->valuestring;
    if (!readInt(cJSON_GetObjectItemCaseSensitive(item, "size"), 1, kMaxSize, out.size)) {
        // The limits in this message and the ones below are plain text: change them together with
        // kMaxSize, kMaxOutline and kMaxCell.
        return "\"size\" is not a whole number of points in 1..512";
    }
    if (!readColor(cJSON_GetObjectItemCaseSensitive(item, "color"), out.color)) {
        return "\"color\" is not [r, g, b] or [r, g, b, a]";
    }
    // Present means checked: an explicit null here is not the same as leaving the key out, and
    // gets the entry skipped.
    if (const cJSON* outline = cJSON_GetObjectItemCaseSensitive(item, "outline")) {
        if (!readColor(cJSON_GetObjectItemCaseSensitive(outline, "color"), out.outlineColor) ||
            !readInt(cJSON_GetObjectItemCaseSensitive(outline, "width"), 0, kMaxOutline, out.outlineWidth)) {
            return "\"outline\" is not {\"color\": [r, g, b], \"width\": 0..32}";
        }
    }
    if (const cJSON* cell = cJSON_GetObjectItemCaseSensitive(item, "cell")) {
        int width = 0;
        int height = 0;
        if (!cJSON_IsArray(cell) || cJSON_GetArraySize(cell) != 2 ||
            !readInt(cJSON_GetArrayItem(cell, 0), 1, kMaxCell, width) ||
            !readInt(cJSON_GetArrayItem(cell, 1), 1, kMaxCell, height)) {
            return "\"cell\" is not [width, height] in 1..1024";
        }
        out.cell = Size(static_cast<float>(width), static_cast<float>(height));
    }
    return nullptr;
}

}  // namespace

FontMap* FontMap::getInstance() {
    if (!instance) {
        instance = new FontMap();
        const FileUtils* files = FileUtils::getInstance();
        if (files->isFileExist(kFile)) {
            instance->loadFromString(files->getStringFromFile(kFile), kFile);
        } else {
            ENG_LOGW("text", "no %s; bitmap fonts use the default look", kFile);
        }
    }
    return instance;
}

void FontMap::destroyInstance() {
    delete instance;
    instance = nullptr;
}

bool FontMap::loadFromString(const std::string& json, const std::string& source) {
    // Cleared before parsing, so a text that is no font map leaves the map empty rather than with
    // its former entries.
    entries_.clear();
    const JsonDocument root = parseJson(json);
    const cJSON* fonts = root ? cJSON_GetObjectItemCaseSensitive(root.get(), "fonts") : nullptr;
    if (!cJSON_IsObject(fonts)) {
        ENG_LOGE("text", "%s is not a font map (no \"fonts\" object)", source.c_str());
        return false;
    }
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, fonts) {
        // A fresh Entry each time, so optional fields of one font do not carry over into the next.
        Entry entry;
        if (const char* problem = readEntry(item, entry)) {
            ENG_LOGW("text", "%s: font \"%s\" skipped: %s", source.c_str(), item->string, problem);
            continue;
        }
        // When a name occurs twice, the last entry that passes the checks wins.
        entries_[item->string] = entry;
    }
    return true;
}

std::optional<FontMap::Entry> FontMap::find(const std::string& fntName) const {
    auto it = entries_.find(fntName);
    const size_t slash = fntName.find_last_of('/');
    // "ui/title.fnt" is tried whole first, then as "title.fnt", so a key with a path can override
    // the bare name. The reverse does not hold: a bare name does not match a key that has a path.
    if (it == entries_.end() && slash != std::string::npos)
        it = entries_.find(fntName.substr(slash + 1));
    if (it == entries_.end())
        return std::nullopt;
    return it->second;
}

FontMap::Entry FontMap::entryFor(const std::string& fntName) {
    if (std::optional<Entry> entry = find(fntName))
        return *entry;
    // insert() reports whether the name is new, which keeps a label made again and again from
    // flooding the log.
    if (reportedMissing_.insert(fntName).second) {
        ENG_LOGW("text", "bitmap font \"%s\" is not in %s; using the default look", fntName.c_str(), kFile);
    }
    return Entry();
}

}  // namespace eng
