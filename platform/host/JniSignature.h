#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/HostValue.h"

namespace host {

// One type of a JNI method signature.
enum class JniType { Void, Boolean, Int, Long, Double, String, Bytes, StringArray, Object };

// A parsed JNI method signature such as "(Ljava/lang/String;Z)V".
struct JniSignature {
    std::vector<JniType> parameters;
    JniType result = JniType::Void;
    std::string resultClass;  // for Object results: the class path

    // Null for text that is not a signature of the types the game uses.
    static std::optional<JniSignature> parse(const std::string& text);
    // The result type of `text`, read in place (no allocation); null when parse() would refuse it.
    static std::optional<JniType> resultOf(const std::string& text);
    // The result type of `text` when it is a signature whose parameters `arguments` fit, one by
    // one; read in place (no allocation). `argumentsFit` says whether they did; null when parse()
    // would refuse `text`.
    static std::optional<JniType> check(const std::string& text, const std::vector<HostValue>& arguments,
                                        bool& argumentsFit);
    // Whether `value` may be passed or returned as `type` (void/null as monostate).
    static bool fits(JniType type, const HostValue& value);
    // The value a missing host method gives: 0, false, 0.0, "" or null.
    static HostValue neutral(JniType type);
};

}  // namespace host
