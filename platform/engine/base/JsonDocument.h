#pragma once

#include <cjson/cJSON.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace eng {

// An owned cJSON tree, freed with it. Every reader and writer of JSON holds its trees in one, and
// prints through printJson, so no cJSON tree or text is freed by hand.
using JsonDocument = std::unique_ptr<cJSON, void (*)(cJSON*)>;

// Takes over `item`, a tree being built (null for none).
JsonDocument adoptJson(cJSON* item);

// Parses the whole of `text` (NUL bytes end nothing early); null when it is not valid JSON.
JsonDocument parseJson(const std::string& text);
// Parses `text` as one JSON object; null with `error` set ("not valid JSON", "the top level must
// be an object") otherwise.
JsonDocument parseJsonObject(const std::string& text, std::string& error);
// Parses `text` as exactly one JSON value, which only white space may follow (cJSON reads a NUL
// byte as white space); null otherwise, with `stoppedAt` the byte offset where reading stopped.
JsonDocument parseJsonExact(const std::string& text, size_t& stoppedAt);

// The text of `item`: indented (cJSON_Print) when `formatted`, else on one line; nothing when
// cJSON cannot print it (a null item, no memory).
std::optional<std::string> printJson(const cJSON* item, bool formatted);

}  // namespace eng
