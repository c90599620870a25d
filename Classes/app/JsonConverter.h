#pragma once

#include <optional>
#include <string>

namespace eng {
class Dictionary;
}

// Turns the engine's dictionaries into JSON text and back, for the small records kept in the
// settings store and for request and event bodies. Mapping: dictionary <-> object (entries in the
// dictionary's order), eng::Array <-> array, eng::String <-> string, JsonNumber <-> number,
// eng::Bool <-> true/false, JsonNull <-> null. Any other value (the engine's Integer, Float and
// Double among them) is left out with an error line in the engine's log. Static only; game thread
// (the objects it makes are autoreleased).
class JsonConverter {
public:
    // The formatted JSON text of `dictionary`; nullopt for a null dictionary.
    static std::optional<std::string> strFrom(const eng::Dictionary* dictionary);
    // A new autoreleased dictionary with the members of the JSON object `text`; null (logged)
    // when the text is empty, is not JSON as a whole, or holds something other than an object at
    // its top level.
    static eng::Dictionary* dictionaryFrom(const std::string& text);
};
