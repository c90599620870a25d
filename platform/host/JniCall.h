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
//
// The class, method and signature are taken by value and handed on to the host's call as they
// are, and the arguments are built in place, so a call makes no copies of its own.
class JniCall {
public:
    template <class... Args>
    static void callStaticVoidMethod(std::string cls, std::string method, std::string sig, Args&&... args) {
        call(std::move(cls), std::move(method), std::move(sig), 'V',
             argumentsOf(std::forward<Args>(args)...));
    }
    template <class... Args>
    static bool callStaticBooleanMethod(std::string cls, std::string method, std::string sig,
                                        Args&&... args) {
        return std::get<bool>(call(std::move(cls), std::move(method), std::move(sig), 'Z',
                                   argumentsOf(std::forward<Args>(args)...)));
    }
    template <class... Args>
    static int callStaticIntMethod(std::string cls, std::string method, std::string sig, Args&&... args) {
        return std::get<int32_t>(call(std::move(cls), std::move(method), std::move(sig), 'I',
                                      argumentsOf(std::forward<Args>(args)...)));
    }
    template <class... Args>
    static double callStaticDoubleMethod(std::string cls, std::string method, std::string sig,
                                         Args&&... args) {
        return std::get<double>(call(std::move(cls), std::move(method), std::move(sig), 'D',
                                     argumentsOf(std::forward<Args>(args)...)));
    }
    template <class... Args>
    static std::string callStaticStringMethod(std::string cls, std::string method, std::string sig,
                                              Args&&... args) {
        return std::get<std::string>(call(std::move(cls), std::move(method), std::move(sig), 'S',
                                          argumentsOf(std::forward<Args>(args)...)));
    }
    // Null when the host returns no object.
    template <class... Args>
    static std::shared_ptr<HostObject> callStaticObjectMethod(std::string cls, std::string method,
                                                              std::string sig, Args&&... args) {
        HostValue result = call(std::move(cls), std::move(method), std::move(sig), 'L',
                                argumentsOf(std::forward<Args>(args)...));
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
    static std::string convert(std::string&& value) { return std::move(value); }
    static std::string convert(const char* value) { return value ? value : ""; }

    // The arguments as host values, built in place.
    template <class... Args>
    static std::vector<HostValue> argumentsOf(Args&&... args) {
        std::vector<HostValue> values;
        values.reserve(sizeof...(Args));
        (values.emplace_back(convert(std::forward<Args>(args))), ...);
        return values;
    }

    // `kind` is the result the caller reads: 'V', 'Z', 'I', 'D', 'S' or 'L'; the answer always
    // holds that type (the neutral value when anything is wrong).
    static HostValue call(std::string cls, std::string method, std::string sig, char kind,
                          std::vector<HostValue> arguments);
};

}  // namespace host
