/*
 * Builds the single promotion offer from a host script and answers which ad units it covers. The
 * value's shape is checked first, then the offer object is filled, and the picture is loaded and
 * test-decoded last. Only then do the new offer and unit list replace the stored ones.
 */
#include "host/substitute/PromotionScript.h"

#include <cjson/cJSON.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/base/Log.h"
#include "engine/textures/Image.h"

namespace host {
namespace {

const char* const kFormat =
    "\"promotion\" must be {\"name\": text, \"link\": text, \"picture\": path, \"units\": [text, ...]}";

// The picture file's bytes when they are a picture the game can show; none (logged) otherwise.
std::optional<std::vector<uint8_t>> readPicture(const std::string& path) {
    // Opening at the end lets tellg() give the file size before anything is read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        ENG_LOGW("host", "promotion picture %s cannot be read; the offer has no picture", path.c_str());
        return std::nullopt;
    }
    const std::streamoff size = in.tellg();
    // The sign is tested first because tellg() gives -1 on failure, which would turn into a huge
    // size_t.
    if (size <= 0 || static_cast<size_t>(size) > PromotionScript::kMaxPictureBytes) {
        ENG_LOGW("host", "promotion picture %s is empty or above %zu bytes; the offer has no picture",
                 path.c_str(), PromotionScript::kMaxPictureBytes);
        return std::nullopt;
    }
    in.seekg(0);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    eng::Image* image = new eng::Image();
    // Decoding serves only as a test; the offer carries the file's encoded bytes.
    const bool decodes = image->initWithImageData(bytes.data(), bytes.size());
    image->release();
    if (!decodes) {
        ENG_LOGW("host", "promotion picture %s is no PNG or JPEG; the offer has no picture", path.c_str());
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

bool PromotionScript::read(const cJSON* value, const std::string& baseDir, std::string& problem) {
    const cJSON* name = cJSON_GetObjectItemCaseSensitive(value, "name");
    const cJSON* link = cJSON_GetObjectItemCaseSensitive(value, "link");
    const cJSON* picture = cJSON_GetObjectItemCaseSensitive(value, "picture");
    const cJSON* units = cJSON_GetObjectItemCaseSensitive(value, "units");
    // Two required keys plus the optional ones present. With name, link and units this is 3, so a
    // fourth, unknown or repeated key makes the sizes differ and the value is refused.
    const int known = 2 + (picture != nullptr) + (units != nullptr);
    if (!cJSON_IsObject(value) || !cJSON_IsString(name) || !cJSON_IsString(link) ||
        (picture && !cJSON_IsString(picture)) || (units && !cJSON_IsArray(units)) ||
        cJSON_GetArraySize(value) != known) {
        problem = kFormat;
        return false;
    }
    std::vector<std::string> unitList;
    const cJSON* unit = nullptr;
    // The loop accepts a null `units` and then runs zero times, leaving no unit with an ad.
    cJSON_ArrayForEach(unit, units) {
        if (!cJSON_IsString(unit)) {
            problem = kFormat;
            return false;
        }
        unitList.emplace_back(unit->valuestring);
    }
    auto offer = std::make_shared<HostObject>();
    offer->className = "com/quorvix/crosspromotion/PromotionalAd";
    offer->fields["promoName"] = std::string(name->valuestring);
    offer->fields["link"] = std::string(link->valuestring);
    offer->fields["ad"] = "promotion_" + std::string(name->valuestring);
    if (picture) {
        std::string path = picture->valuestring;
        // With base "/t", "a.png" becomes "/t/a.png"; an absolute path stays as it is.
        if (!path.empty() && path[0] != '/' && !baseDir.empty())
            path = baseDir + "/" + path;
        if (std::optional<std::vector<uint8_t>> bytes = readPicture(path))
            offer->fields["ad_image_arr"] = std::move(*bytes);
    }
    // A new object replaces the old one, so holders of an earlier offer() keep theirs unchanged.
    offer_ = std::move(offer);
    units_ = std::move(unitList);
    return true;
}

bool PromotionScript::hasAdForUnit(const std::string& unit) const {
    return offer_ && std::find(units_.begin(), units_.end(), unit) != units_.end();
}

}  // namespace host
