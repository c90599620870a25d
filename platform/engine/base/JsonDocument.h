#pragma once

#include <cjson/cJSON.h>

#include <memory>
#include <string>

namespace eng {

// An owned cJSON tree, freed with it.
using JsonDocument = std::unique_ptr<cJSON, void (*)(cJSON*)>;

// Parses the whole of `text` (NUL bytes end nothing early); null when it is not valid JSON.
JsonDocument parseJson(const std::string& text);
// Parses `text` as one JSON object; null with `error` set ("not valid JSON", "the top level must
// be an object") otherwise.
JsonDocument parseJsonObject(const std::string& text, std::string& error);

}  // namespace eng
