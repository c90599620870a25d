#pragma once

#include "host/Host.h"

namespace host {

// A host that knows nothing: every method answers its neutral value (0, false, 0.0, "", null),
// as a missing method does on a device.
class NullHost : public Host {
public:
    HostValue answer(const HostCall& call) override;
};

}  // namespace host
