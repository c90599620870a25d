#pragma once

#include <string>
#include <vector>

#include "host/HostValue.h"

namespace host {

// One call of a static host method, as the game makes it.
struct HostCall {
    std::string className;  // "plinvaro/zirir/tools/NativeSound"
    std::string method;     // "playSoundEffect"
    std::string signature;  // "(Ljava/lang/String;Z)V"
    std::vector<HostValue> arguments;

    // One JSON object: {"class": ..., "method": ..., "signature": ..., "args": [...]}.
    std::string toJson() const;
};

}  // namespace host
