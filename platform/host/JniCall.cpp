#include "host/JniCall.h"

#include "engine/base/Log.h"
#include "host/Host.h"
#include "host/HostCall.h"
#include "host/JniSignature.h"

namespace host {
namespace {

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

HostValue JniCall::call(const std::string& cls, const std::string& method, const std::string& sig, char kind,
                        std::vector<HostValue> arguments) {
    const JniType expected = typeOfKind(kind);
    const HostValue fallback = JniSignature::neutral(expected);
    const auto signature = JniSignature::parse(sig);
    if (!signature) {
        ENG_LOGE("jni", "%s.%s: bad signature \"%s\"", cls.c_str(), method.c_str(), sig.c_str());
        return fallback;
    }
    if (signature->result != expected) {
        ENG_LOGE("jni", "%s.%s%s: called for another result type", cls.c_str(), method.c_str(), sig.c_str());
        return fallback;
    }
    bool argumentsFit = signature->parameters.size() == arguments.size();
    for (size_t i = 0; argumentsFit && i < arguments.size(); ++i) {
        argumentsFit = JniSignature::fits(signature->parameters[i], arguments[i]);
    }
    if (!argumentsFit) {
        ENG_LOGE("jni", "%s.%s%s: arguments do not match the signature", cls.c_str(), method.c_str(),
                 sig.c_str());
        return fallback;
    }
    HostValue answer = Host::active().answer(HostCall{cls, method, sig, std::move(arguments)});
    if (!JniSignature::fits(expected, answer)) {
        ENG_LOGE("jni", "%s.%s%s: the host answered another type", cls.c_str(), method.c_str(), sig.c_str());
        return fallback;
    }
    return answer;
}

}  // namespace host
