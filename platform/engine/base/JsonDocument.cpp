/*
 * Wraps cJSON parsing and printing so that trees and printed text are freed by their owners. The
 * parse functions hand back a null document on failure, and parseJsonObject adds a check of the
 * top-level type to parseJson.
 */
#include "engine/base/JsonDocument.h"

namespace eng {

JsonDocument adoptJson(cJSON* item) {
    return JsonDocument(item, &cJSON_Delete);
}

JsonDocument parseJson(const std::string& text) {
    return JsonDocument(cJSON_ParseWithLength(text.data(), text.size()), &cJSON_Delete);
}

JsonDocument parseJsonObject(const std::string& text, std::string& error) {
    JsonDocument root = parseJson(text);
    if (!root) {
        error = "not valid JSON";
    } else if (!cJSON_IsObject(root.get())) {
        error = "the top level must be an object";
        // Frees the parsed tree, so that a caller can test the result alone; `error` is left
        // untouched on success.
        root.reset();
    }
    return root;
}

JsonDocument parseJsonExact(const std::string& text, size_t& stoppedAt) {
    const char* end = nullptr;
    // The length takes in the terminating NUL, which is where an exact value must end.
    JsonDocument root = adoptJson(cJSON_ParseWithLengthOpts(text.c_str(), text.size() + 1, &end, true));
    // For "{} x" the result is null and the offset is 3, the position of the x.
    stoppedAt = end ? static_cast<size_t>(end - text.c_str()) : 0;
    return root;
}

std::optional<std::string> printJson(const cJSON* item, bool formatted) {
    if (!item)
        return std::nullopt;
    // cJSON allocated this text, so cJSON_free must release it; the holder does so even if
    // building the string throws.
    const std::unique_ptr<char, void (*)(void*)> printed(
        formatted ? cJSON_Print(item) : cJSON_PrintUnformatted(item), &cJSON_free);
    if (!printed)
        return std::nullopt;
    return std::string(printed.get());
}

}  // namespace eng
