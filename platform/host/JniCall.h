#pragma once

#include <memory>
#include <string>
#include <utility>

#include "host/HostValue.h"

namespace host {

// The game's way to call a static host method: by class path, method name and JNI signature,
// exactly as the host declares them, with typed arguments (bool, int, double, std::string).
// The arguments must match the signature's parameters and the call's kind its result type; a
// mismatch or a bad signature is logged and gives the neutral value without reaching the host.
// Game thread.
class JniCall {
public:
    template <class... Args>
    static void callStaticVoidMethod(const std::string& cls, const std::string& method,
                                     const std::string& sig, Args&&... args) {
        call(cls, method, sig, 'V', {HostValue(convert(std::forward<Args>(args)))...});
    }
    template <class... Args>
    static bool callStaticBooleanMethod(const std::string& cls, const std::string& method,
                                        const std::string& sig, Args&&... args) {
        return std::get<bool>(call(cls, method, sig, 'Z', {HostValue(convert(std::forward<Args>(args)))...}));
    }
    template <class... Args>
    static int callStaticIntMethod(const std::string& cls, const std::string& method, const std::string& sig,
                                   Args&&... args) {
        return std::get<int32_t>(
            call(cls, method, sig, 'I', {HostValue(convert(std::forward<Args>(args)))...}));
    }
    template <class... Args>
    static double callStaticDoubleMethod(const std::string& cls, const std::string& method,
                                         const std::string& sig, Args&&... args) {
        return std::get<double>(
            call(cls, method, sig, 'D', {HostValue(convert(std::forward<Args>(args)))...}));
    }
    template <class... Args>
    static std::string callStaticStringMethod(const std::string& cls, const std::string& method,
                                              const std::string& sig, Args&&... args) {
        return std::get<std::string>(
            call(cls, method, sig, 'S', {HostValue(convert(std::forward<Args>(args)))...}));
    }
    // Null when the host returns no object.
    template <class... Args>
    static std::shared_ptr<HostObject> callStaticObjectMethod(const std::string& cls,
                                                              const std::string& method,
                                                              const std::string& sig, Args&&... args) {
        HostValue result = call(cls, method, sig, 'L', {HostValue(convert(std::forward<Args>(args)))...});
        auto* object = std::get_if<std::shared_ptr<HostObject>>(&result);
        return object ? *object : nullptr;
    }

    // Whether the host declares the method (a lookup, not a call: nothing is logged or recorded).
    static bool hasStaticMethod(const std::string& cls, const std::string& method, const std::string& sig);

private:
    static bool convert(bool value) { return value; }
    static int32_t convert(int value) { return value; }
    static double convert(double value) { return value; }
    static std::string convert(const std::string& value) { return value; }
    static std::string convert(const char* value) { return value ? value : ""; }

    // `kind` is the result the caller reads: 'V', 'Z', 'I', 'D', 'S' or 'L'; the answer always
    // holds that type (the neutral value when anything is wrong).
    static HostValue call(const std::string& cls, const std::string& method, const std::string& sig,
                          char kind, std::vector<HostValue> arguments);
};

}  // namespace host
