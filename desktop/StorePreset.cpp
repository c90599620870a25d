/*
 * Fills the key-value store from a JSON file in two passes over the object's members. apply()
 * parses the text and checks the type of each member first, and only then passes them to store(),
 * which picks the setter from the JSON type and the size of the number. A bad member anywhere in
 * the file thus stops the run of writes before it starts.
 */
#include "StorePreset.h"

#include <cjson/cJSON.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/base/JsonDocument.h"
#include "engine/base/Log.h"
#include "engine/store/UserDefault.h"

namespace {

bool isStorable(const cJSON* item) {
    return cJSON_IsBool(item) || cJSON_IsNumber(item) || cJSON_IsString(item);
}

void store(eng::UserDefault* store, const cJSON* item) {
    const std::string key = item->string;
    if (cJSON_IsBool(item)) {
        store->setBoolForKey(key, cJSON_IsTrue(item));
    } else if (cJSON_IsString(item)) {
        store->setStringForKey(key, item->valuestring);
    } else if (const double value = item->valuedouble;
               std::floor(value) != value || std::abs(value) > 9.0e15) {
        // Takes fractions and very large numbers. Up to this limit a double holds whole numbers
        // exactly, so the integer casts below are exact and in range.
        store->setDoubleForKey(key, value);
    } else if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
        // 2147483647 is still stored here; 2147483648 goes on to the large integer.
        store->setIntegerForKey(key, static_cast<int>(value));
    } else {
        store->setLargeIntegerForKey(key, static_cast<int64_t>(value));
    }
}

}  // namespace

bool StorePreset::apply(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "--store: cannot read " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string parseError;
    const eng::JsonDocument document = eng::parseJsonObject(text.str(), parseError);
    if (!document) {
        error = "--store: " + path + " holds no JSON object: " + parseError;
        return false;
    }
    // An empty object has no first child, so both loops are skipped and the call succeeds with 0
    // keys.
    for (const cJSON* item = document->child; item; item = item->next) {
        if (!isStorable(item)) {
            error = "--store: member \"" + std::string(item->string) + "\" is no bool, number or string";
            return false;
        }
    }
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    int count = 0;
    for (const cJSON* item = document->child; item; item = item->next, ++count) store(settings, item);
    settings->flush();
    ENG_LOGI("runner", "--store: %d keys written from %s", count, path.c_str());
    return true;
}
