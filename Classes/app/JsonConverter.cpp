/*
 * Converts between engine dictionaries and JSON text by way of cJSON trees. Writing recurses from
 * toJson through the object and array helpers and then prints the finished tree. Reading first
 * refuses unsuitable text, then parses it and rebuilds the values through fromJson. In both
 * directions a value of unknown type is dropped on its own, so the rest of its container still
 * comes through.
 */
#include "app/JsonConverter.h"

#include <cjson/cJSON.h>

#include "app/JsonNull.h"
#include "app/JsonNumber.h"
#include "engine/base/JsonDocument.h"
#include "engine/base/Log.h"
#include "engine/values/Array.h"
#include "engine/values/Bool.h"
#include "engine/values/Dictionary.h"
#include "engine/values/String.h"

namespace {

constexpr const char* kModule = "json";

// The parser refuses deeper text; the same bound keeps a container that holds itself from
// recursing without end.
constexpr int kMaxDepth = CJSON_NESTING_LIMIT;

void logUnrecognized() {
    ENG_LOGE(kModule, "unrecognized type met; the value is left out");
}

// The JSON item of `value`, or null when it is left out.
cJSON* toJson(const eng::Ref* value, int depth);

cJSON* objectToJson(const eng::Dictionary& dictionary, int depth) {
    cJSON* object = cJSON_CreateObject();
    for (const auto& [key, value] : dictionary) {
        // A dropped value takes its key with it, so the object can have fewer members than the
        // dictionary. cJSON copies the key and the object takes ownership of the member.
        if (cJSON* member = toJson(value, depth + 1))
            cJSON_AddItemToObject(object, key.c_str(), member);
    }
    return object;
}

cJSON* arrayToJson(const eng::Array& array, int depth) {
    cJSON* items = cJSON_CreateArray();
    for (const eng::Ref* element : array) {
        // Leaving out an element moves the later ones down: if the second of three is dropped, the
        // third ends up at index 1.
        if (cJSON* item = toJson(element, depth + 1))
            cJSON_AddItemToArray(items, item);
    }
    return items;
}

cJSON* toJson(const eng::Ref* value, int depth) {
    // The outermost dictionary is at depth 0. A value at exactly kMaxDepth is still converted, but
    // its children are not, so a container there comes out empty.
    if (depth > kMaxDepth) {
        ENG_LOGE(kModule, "values nested deeper than %d; the value is left out", kMaxDepth);
        return nullptr;
    }
    // A dynamic_cast of a null pointer gives null, so a null value passes all the tests below and
    // ends at the error line.
    if (const auto* dictionary = dynamic_cast<const eng::Dictionary*>(value))
        return objectToJson(*dictionary, depth);
    if (const auto* array = dynamic_cast<const eng::Array*>(value))
        return arrayToJson(*array, depth);
    if (const auto* text = dynamic_cast<const eng::String*>(value))
        return cJSON_CreateString(text->getCString());
    // cJSON prints NaN and infinity as null, so such a number reads back as a JsonNull.
    if (const auto* number = dynamic_cast<const JsonNumber*>(value))
        return cJSON_CreateNumber(number->doubleValue());
    if (const auto* flag = dynamic_cast<const eng::Bool*>(value))
        return cJSON_CreateBool(flag->getValue());
    if (dynamic_cast<const JsonNull*>(value))
        return cJSON_CreateNull();
    logUnrecognized();
    return nullptr;
}

eng::Ref* fromJson(const cJSON* item);

eng::Dictionary* dictionaryFromObject(const cJSON* object) {
    eng::Dictionary* dictionary = eng::Dictionary::create();
    const cJSON* member = nullptr;
    // cJSON keeps object members and array items in the same kind of child list, so the array
    // macro walks both.
    cJSON_ArrayForEach(member, object) {
        if (eng::Ref* value = fromJson(member))
            dictionary->setObject(value, member->string);
    }
    return dictionary;
}

eng::Array* arrayFromJson(const cJSON* items) {
    eng::Array* array = eng::Array::create();
    const cJSON* item = nullptr;
    cJSON_ArrayForEach(item, items) {
        // An item of unknown type is skipped, which shifts the ones after it, as when writing.
        if (eng::Ref* value = fromJson(item))
            array->addObject(value);
    }
    return array;
}

// A new autoreleased engine value, or null when the item's type is not known.
eng::Ref* fromJson(const cJSON* item) {
    if (cJSON_IsBool(item))
        return eng::Bool::create(cJSON_IsTrue(item) != 0);
    if (cJSON_IsNull(item))
        return JsonNull::create();
    // Reads valuedouble because cJSON's integer field drops fractions: 2.5 would become 2.
    if (cJSON_IsNumber(item))
        return JsonNumber::create(item->valuedouble);
    if (cJSON_IsString(item))
        return eng::String::create(item->valuestring);
    if (cJSON_IsArray(item))
        return arrayFromJson(item);
    if (cJSON_IsObject(item))
        return dictionaryFromObject(item);
    logUnrecognized();
    return nullptr;
}

}  // namespace

std::optional<std::string> JsonConverter::strFrom(const eng::Dictionary* dictionary) {
    if (!dictionary)
        return std::nullopt;
    const eng::JsonDocument object = eng::adoptJson(objectToJson(*dictionary, 0));
    std::optional<std::string> text = eng::printJson(object.get(), true);
    // Printing can fail too, so an empty result does not always mean a null dictionary was passed.
    if (!text)
        ENG_LOGE(kModule, "could not print the dictionary");
    return text;
}

eng::Dictionary* JsonConverter::dictionaryFrom(const std::string& text) {
    if (text.empty()) {
        ENG_LOGW(kModule, "no text to read a dictionary from");
        return nullptr;
    }
    // A NUL inside would end the text early and let the rest pass unread.
    if (text.find('\0') != std::string::npos) {
        ENG_LOGW(kModule, "text holds a NUL byte; not read");
        return nullptr;
    }
    size_t stoppedAt = 0;
    const eng::JsonDocument root = eng::parseJsonExact(text, stoppedAt);
    if (!root) {
        ENG_LOGW(kModule, "text is not JSON (stops at byte %zu of %zu)", stoppedAt, text.size());
        return nullptr;
    }
    // Text such as [1] or 5 is valid JSON and parses, but it has no keys to fill a dictionary
    // from.
    if (!cJSON_IsObject(root.get())) {
        ENG_LOGW(kModule, "text holds no JSON object at its top level");
        return nullptr;
    }
    return dictionaryFromObject(root.get());
}
