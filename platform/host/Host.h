#pragma once

#include <memory>
#include <string>

#include "host/HostCall.h"
#include "host/HostValue.h"

namespace host {

// The host application as the game sees it: something that answers static method calls. The
// active host is process-wide; by default a null host that answers every call with its neutral
// value. Calls come on the game thread.
class Host {
public:
    virtual ~Host() = default;

    // The answer to `call`, already checked against the call's signature by the caller;
    // monostate for void and null.
    virtual HostValue answer(const HostCall& call) = 0;
    // Whether the host declares the static method, as a JNI method lookup finds it; asking is not
    // a call and is never an error. By default (the null host) nothing is declared.
    virtual bool hasMethod(const std::string& className, const std::string& method,
                           const std::string& signature) const;

    static Host& active();
    // Installs `host` (null restores the null host) and returns the previous one.
    static std::unique_ptr<Host> install(std::unique_ptr<Host> host);
};

}  // namespace host
