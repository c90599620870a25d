/*
 * Reads the JSON text of a sprite sheet into an image name and a list of frames. A wrong outer
 * structure fails the whole parse, whereas a bad image name falls back to a default and a bad
 * frame is only skipped.
 */
#include "engine/textures/SpriteSheetFile.h"

#include <cjson/cJSON.h>

#include <cmath>
#include <memory>

#include "engine/base/JsonDocument.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

// A whole, non-negative number of pixels; false otherwise.
bool readPixels(const cJSON* object, const char* field, float& out) {
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, field);
    // The type test comes first, so a missing field is refused before its value is read. Whole
    // numbers up to the limit of one million fit a float exactly, so the cast loses nothing.
    if (!cJSON_IsNumber(item) || item->valuedouble < 0 || item->valuedouble > 1e6 ||
        std::floor(item->valuedouble) != item->valuedouble)
        return false;
    out = static_cast<float>(item->valuedouble);
    return true;
}

// "ui/coin.plist" gives "coin.png": the folder is dropped because the caller adds the sheet's
// folder itself. A dot in first place is no extension, so ".plist" becomes ".plist.png".
std::string defaultImageFor(const std::string& sheetName) {
    const size_t slash = sheetName.find_last_of('/');
    std::string base = slash == std::string::npos ? sheetName : sheetName.substr(slash + 1);
    const size_t dot = base.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        base.erase(dot);
    return base + ".png";
}

}  // namespace

std::optional<SpriteSheetFile> SpriteSheetFile::parse(const std::string& text, const std::string& sheetName) {
    const JsonDocument root = parseJson(text);
    const cJSON* frames = root ? cJSON_GetObjectItemCaseSensitive(root.get(), "frames") : nullptr;
    if (!cJSON_IsObject(root.get()) || !cJSON_IsArray(frames)) {
        ENG_LOGE("sheet", "\"%s\" is not a sheet (a JSON object with a \"frames\" array)", sheetName.c_str());
        return std::nullopt;
    }
    SpriteSheetFile sheet;
    const cJSON* image = cJSON_GetObjectItemCaseSensitive(root.get(), "image");
    if (cJSON_IsString(image) && image->valuestring[0] != '\0') {
        sheet.image = image->valuestring;
    } else {
        if (image)
            ENG_LOGW("sheet", "\"%s\": \"image\" is not a file name; using the sheet's name",
                     sheetName.c_str());
        sheet.image = defaultImageFor(sheetName);
    }
    int index = 0;
    const cJSON* entry = nullptr;
    cJSON_ArrayForEach(entry, frames) {
        const cJSON* name = cJSON_GetObjectItemCaseSensitive(entry, "name");
        Frame frame;
        // The order matters: the name is known to be a string before its first character is read,
        // and the sizes are compared with zero only after they were read.
        const bool valid =
            cJSON_IsString(name) && name->valuestring[0] != '\0' &&
            readPixels(entry, "x", frame.rect.origin.x) && readPixels(entry, "y", frame.rect.origin.y) &&
            readPixels(entry, "w", frame.rect.size.width) && readPixels(entry, "h", frame.rect.size.height) &&
            frame.rect.size.width > 0 && frame.rect.size.height > 0;
        if (valid) {
            frame.name = name->valuestring;
            sheet.frames.push_back(std::move(frame));
        } else {
            ENG_LOGW("sheet", "\"%s\": frame %d skipped (needs a name and whole-pixel x, y, w, h)",
                     sheetName.c_str(), index);
        }
        // Counts skipped entries too, so the logged number is the entry's position in the array,
        // from 0.
        ++index;
    }
    return sheet;
}

}  // namespace eng
