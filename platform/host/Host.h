#pragma once

#include <memory>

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

    static Host& active();
    // Installs `host` (null restores the null host) and returns the previous one.
    static std::unique_ptr<Host> install(std::unique_ptr<Host> host);
};

}  // namespace host
