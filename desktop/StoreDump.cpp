/*
 * Writes the key-value store's entries to a file as one JSON object. write() collects the entries
 * as text, lets valueOf() choose a JSON type for each and prints the finished object, while
 * writable() only tests that the path can be opened.
 */
#include "StoreDump.h"

#include <cjson/cJSON.h>

#include <charconv>
#include <cmath>
#include <fstream>

#include "engine/base/JsonDocument.h"
#include "engine/base/Log.h"
#include "engine/store/UserDefault.h"

namespace {

// The JSON value of one stored text.
cJSON* valueOf(const std::string& text) {
    // The type is chosen from the text alone, so the text "12" becomes a number whichever type it
    // was stored with.
    if (text == "true" || text == "false")
        return cJSON_CreateBool(text == "true");
    double number = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // Text with a tail, such as "12a", stays a string. So do "inf" and "nan", which from_chars
    // accepts but JSON cannot express as numbers.
    if (!text.empty() && error == std::errc() && stop == end && std::isfinite(number))
        return cJSON_CreateNumber(number);
    return cJSON_CreateString(text.c_str());
}

}  // namespace

bool StoreDump::write(const std::string& path, std::string& error) {
    eng::JsonDocument document = eng::adoptJson(cJSON_CreateObject());
    const auto entries = eng::UserDefault::getInstance()->getEntriesWithPrefix("");
    for (const auto& [key, text] : entries) cJSON_AddItemToObject(document.get(), key.c_str(), valueOf(text));
    const std::optional<std::string> json = eng::printJson(document.get(), true);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!json || !(out << *json << '\n')) {
        error = "--store-out: cannot write " + path;
        return false;
    }
    ENG_LOGI("runner", "--store-out: %zu keys written to %s", entries.size(), path.c_str());
    return true;
}

bool StoreDump::writable(const std::string& path) {
    // Append mode leaves the content of an existing file alone, unlike the truncating open in
    // write().
    return static_cast<bool>(std::ofstream(path, std::ios::binary | std::ios::app));
}
