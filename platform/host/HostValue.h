#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace host {

struct HostObject;

// A value crossing the boundary to the host application: an argument or a result of a static
// host method, or an argument of a callback. Empty (monostate) stands for void and for null.
using HostValue = std::variant<std::monostate, bool, int32_t, int64_t, double, std::string,
                               std::vector<uint8_t>, std::vector<std::string>, std::shared_ptr<HostObject>>;

// An object the host returns: its String and byte[] fields by name.
struct HostObject {
    std::string className;
    std::map<std::string, HostValue> fields;
};

// Printable form of a value, as the call log writes it (JSON).
std::string toJson(const HostValue& value);

}  // namespace host
