/*
 * Turns a host value into JSON text by visiting the variant with one overload per alternative.
 * Strings and doubles go through cJSON for escaping and number format, while the rest is put
 * together by hand. Objects recurse through toJson() for their fields.
 */
#include "host/HostValue.h"

#include <cjson/cJSON.h>

#include "engine/base/JsonDocument.h"

namespace host {
namespace {

std::string quoted(const std::string& text) {
    // Passing c_str() means the text is printed up to its first zero byte. If printing fails, an
    // empty JSON string keeps the surrounding JSON well formed.
    return eng::printJson(eng::adoptJson(cJSON_CreateString(text.c_str())).get(), false).value_or("\"\"");
}

}  // namespace

std::string toJson(const HostValue& value) {
    struct Printer {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const {
            return eng::printJson(eng::adoptJson(cJSON_CreateNumber(d)).get(), false).value_or("0");
        }
        std::string operator()(const std::string& s) const { return quoted(s); }
        // Writes only the size, so five bytes print as {"bytes":5} and the log stays short.
        std::string operator()(const std::vector<uint8_t>& bytes) const {
            std::string out = "{\"bytes\":";
            out += std::to_string(bytes.size());
            out += '}';
            return out;
        }
        std::string operator()(const std::vector<std::string>& list) const {
            std::string out = "[";
            for (size_t i = 0; i < list.size(); ++i) {
                if (i)
                    out += ',';
                out += quoted(list[i]);
            }
            out += ']';
            return out;
        }
        // A null pointer prints like monostate. The fields follow the class in key order, as
        // std::map keeps them: class "A" with an int field n of 1 gives {"class":"A","n":1}.
        // Nested objects must not lead back to this one, or the recursion would not end.
        std::string operator()(const std::shared_ptr<HostObject>& object) const {
            if (!object)
                return "null";
            std::string out = "{\"class\":";
            out += quoted(object->className);
            for (const auto& [name, field] : object->fields) {
                out += ',';
                out += quoted(name);
                out += ':';
                out += toJson(field);
            }
            out += '}';
            return out;
        }
    };
    return std::visit(Printer{}, value);
}

}  // namespace host
