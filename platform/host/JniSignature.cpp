/*
 * Reads JNI signatures and matches host values against them. readSignature() walks the text once
 * with readType() and passes each parameter type to a callback, so parse() can collect the types,
 * resultOf() can ignore them and check() can compare them with arguments without building a list.
 * fits() and neutral() define, for each type, which variant alternative carries it and which value
 * stands in for a missing answer.
 */
#include "host/JniSignature.h"

#include <string_view>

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
            // A class name runs up to ';'. In "(Ljava/lang/String;Z)V" the name starts at 2, the
            // ';' is at 18, and pos moves on to the 'Z' at 19.
            const size_t end = text.find(';', pos);
            if (end == std::string::npos)
                return std::nullopt;
            const std::string_view cls = std::string_view(text).substr(pos, end - pos);
            pos = end + 1;
            // String is a type of its own here, so objectClass is filled only for other classes.
            if (cls == "java/lang/String")
                return JniType::String;
            if (objectClass)
                objectClass->assign(cls);
            return JniType::Object;
        }
        case '[': {
            // 'B' is known only as an array element; a lone byte is refused by the default case.
            if (pos < text.size() && text[pos] == 'B') {
                ++pos;
                return JniType::Bytes;
            }
            // Of the other arrays only those of String pass. "[I" is refused, and so is a nested
            // array, since its inner type is not String.
            const auto inner = readType(text, pos, nullptr);
            if (inner == JniType::String)
                return JniType::StringArray;
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

// Reads the whole signature in place, handing each parameter type to `parameter` in order; the
// result type, or null when `text` is not a signature of the types the game uses.
template <class OnParameter>
std::optional<JniType> readSignature(const std::string& text, std::string* resultClass,
                                     OnParameter&& parameter) {
    // The shortest signature, "()V", has three characters.
    if (text.size() < 3 || text[0] != '(')
        return std::nullopt;
    size_t pos = 1;
    while (pos < text.size() && text[pos] != ')') {
        const auto type = readType(text, pos, nullptr);
        // Void and objects of classes other than String are accepted as results but not as
        // parameters.
        if (!type || *type == JniType::Void || *type == JniType::Object)
            return std::nullopt;
        parameter(*type);
    }
    // The text ended before a ')' was found.
    if (pos >= text.size())
        return std::nullopt;
    ++pos;
    const auto result = readType(text, pos, resultClass);
    // The result must use up the text: in "()VI" pos stops at 3 while the size is 4, so it is
    // refused.
    if (!result || pos != text.size())
        return std::nullopt;
    return result;
}

}  // namespace

std::optional<JniSignature> JniSignature::parse(const std::string& text) {
    JniSignature signature;
    // Parameters gathered before an error are dropped with the local signature.
    const auto result = readSignature(text, &signature.resultClass,
                                      [&](JniType type) { signature.parameters.push_back(type); });
    if (!result)
        return std::nullopt;
    signature.result = *result;
    return signature;
}

std::optional<JniType> JniSignature::resultOf(const std::string& text) {
    return readSignature(text, nullptr, [](JniType) {});
}

std::optional<JniType> JniSignature::check(const std::string& text, const std::vector<HostValue>& arguments,
                                           bool& argumentsFit) {
    size_t count = 0;
    argumentsFit = true;
    const auto result = readSignature(text, nullptr, [&](JniType type) {
        // The bound is tested before the argument is read: for "(ZI)V" with one argument, the
        // second parameter finds count 1 and clears the flag. Counting goes on so the total can be
        // compared below.
        argumentsFit = argumentsFit && count < arguments.size() && fits(type, arguments[count]);
        ++count;
    });
    // Catches surplus arguments: "(Z)V" with two gives a count of 1 against 2.
    argumentsFit = argumentsFit && count == arguments.size();
    // When this is null the flag means nothing, so callers must look at the result first.
    return result;
}

// The alternative must match exactly, with no widening: an int32_t does not fit Long.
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
        // An object may also be null, which arrives either as monostate or as an empty pointer.
        case JniType::Object:
            return std::holds_alternative<std::monostate>(value) ||
                   std::holds_alternative<std::shared_ptr<HostObject>>(value);
    }
    return false;
}

// The value returned for a type passes fits() for that type, which JniCall relies on when it
// unpacks a failed call.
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
