/*
 * Carries a call from the game to the active host and guards both directions. The signature, the
 * result type the caller reads and the arguments are checked before the host is asked, and its
 * answer is checked afterwards. A failed check logs an error and returns the neutral value of the
 * caller's type.
 */
#include "host/JniCall.h"

#include "engine/base/Log.h"
#include "host/Host.h"
#include "host/HostCall.h"
#include "host/JniSignature.h"

namespace host {
namespace {

// 'V' takes the default branch. Long, byte array and string array results have no kind, so
// signatures returning them fail the result check in call().
JniType typeOfKind(char kind) {
    switch (kind) {
        case 'Z':
            return JniType::Boolean;
        case 'I':
            return JniType::Int;
        case 'D':
            return JniType::Double;
        case 'S':
            return JniType::String;
        case 'L':
            return JniType::Object;
        default:
            return JniType::Void;
    }
}

}  // namespace

bool JniCall::hasStaticMethod(const std::string& cls, const std::string& method, const std::string& sig) {
    return Host::active().hasMethod(cls, method, sig);
}

HostValue JniCall::call(std::string cls, std::string method, std::string sig, char kind,
                        std::vector<HostValue> arguments) {
    const JniType expected = typeOfKind(kind);
    bool argumentsFit = false;
    const auto result = JniSignature::check(sig, arguments, argumentsFit);
    if (!result) {
        ENG_LOGE("jni", "%s.%s: bad signature \"%s\"", cls.c_str(), method.c_str(), sig.c_str());
        return JniSignature::neutral(expected);
    }
    // For example, callStaticBooleanMethod() with "()I" expects Boolean but finds Int, so it
    // returns false.
    if (*result != expected) {
        ENG_LOGE("jni", "%s.%s%s: called for another result type", cls.c_str(), method.c_str(), sig.c_str());
        return JniSignature::neutral(expected);
    }
    if (!argumentsFit) {
        ENG_LOGE("jni", "%s.%s%s: arguments do not match the signature", cls.c_str(), method.c_str(),
                 sig.c_str());
        return JniSignature::neutral(expected);
    }
    // The strings are moved from here on, so the later log line reads them from hostCall.
    const HostCall hostCall{std::move(cls), std::move(method), std::move(sig), std::move(arguments)};
    HostValue answer = Host::active().answer(hostCall);
    // The typed wrappers read the result with std::get, which throws on another alternative; this
    // check keeps the promised type whatever the host returns.
    if (!JniSignature::fits(expected, answer)) {
        ENG_LOGE("jni", "%s.%s%s: the host answered another type", hostCall.className.c_str(),
                 hostCall.method.c_str(), hostCall.signature.c_str());
        return JniSignature::neutral(expected);
    }
    return answer;
}

}  // namespace host
