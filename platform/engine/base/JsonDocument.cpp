#include "engine/base/JsonDocument.h"

namespace eng {

JsonDocument parseJson(const std::string& text) {
    return JsonDocument(cJSON_ParseWithLength(text.data(), text.size()), &cJSON_Delete);
}

JsonDocument parseJsonObject(const std::string& text, std::string& error) {
    JsonDocument root = parseJson(text);
    if (!root) {
        error = "not valid JSON";
    } else if (!cJSON_IsObject(root.get())) {
        error = "the top level must be an object";
        root.reset();
    }
    return root;
}

}  // namespace eng
