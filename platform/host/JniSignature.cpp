#include "host/JniSignature.h"

namespace host {
namespace {

// Reads one type at `pos`, moving past it.
std::optional<JniType> readType(const std::string& text, size_t& pos, std::string* objectClass) {
    if (pos >= text.size())
        return std::nullopt;
    const char c = text[pos++];
    switch (c) {
        case 'V':
            return JniType::Void;
        case 'Z':
            return JniType::Boolean;
        case 'I':
            return JniType::Int;
        case 'J':
            return JniType::Long;
        case 'D':
            return JniType::Double;
        case 'L': {
            const size_t end = text.find(';', pos);
            if (end == std::string::npos)
                return std::nullopt;
            const std::string cls = text.substr(pos, end - pos);
            pos = end + 1;
            if (cls == "java/lang/String")
                return JniType::String;
            if (objectClass)
                *objectClass = cls;
            return JniType::Object;
        }
        case '[': {
            if (pos < text.size() && text[pos] == 'B') {
                ++pos;
                return JniType::Bytes;
            }
            std::string element;
            const auto inner = readType(text, pos, &element);
            if (inner == JniType::String)
                return JniType::StringArray;
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<JniSignature> JniSignature::parse(const std::string& text) {
    if (text.size() < 3 || text[0] != '(')
        return std::nullopt;
    JniSignature signature;
    size_t pos = 1;
    while (pos < text.size() && text[pos] != ')') {
        const auto type = readType(text, pos, nullptr);
        if (!type || *type == JniType::Void || *type == JniType::Object)
            return std::nullopt;
        signature.parameters.push_back(*type);
    }
    if (pos >= text.size())
        return std::nullopt;
    ++pos;
    const auto result = readType(text, pos, &signature.resultClass);
    if (!result || pos != text.size())
        return std::nullopt;
    signature.result = *result;
    return signature;
}

bool JniSignature::fits(JniType type, const HostValue& value) {
    switch (type) {
        case JniType::Void:
            return std::holds_alternative<std::monostate>(value);
        case JniType::Boolean:
            return std::holds_alternative<bool>(value);
        case JniType::Int:
            return std::holds_alternative<int32_t>(value);
        case JniType::Long:
            return std::holds_alternative<int64_t>(value);
        case JniType::Double:
            return std::holds_alternative<double>(value);
        case JniType::String:
            return std::holds_alternative<std::string>(value);
        case JniType::Bytes:
            return std::holds_alternative<std::vector<uint8_t>>(value);
        case JniType::StringArray:
            return std::holds_alternative<std::vector<std::string>>(value);
        case JniType::Object:
            return std::holds_alternative<std::monostate>(value) ||
                   std::holds_alternative<std::shared_ptr<HostObject>>(value);
    }
    return false;
}

HostValue JniSignature::neutral(JniType type) {
    switch (type) {
        case JniType::Boolean:
            return false;
        case JniType::Int:
            return int32_t{0};
        case JniType::Long:
            return int64_t{0};
        case JniType::Double:
            return 0.0;
        case JniType::String:
            return std::string();
        case JniType::Bytes:
            return std::vector<uint8_t>();
        case JniType::StringArray:
            return std::vector<std::string>();
        case JniType::Void:
        case JniType::Object:
            return std::monostate();
    }
    return std::monostate();
}

}  // namespace host
