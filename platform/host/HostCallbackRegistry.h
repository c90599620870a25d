#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/HostValue.h"

namespace host {

// Where the game registers the entry points the host application calls it back through, under
// their exported names ("Java_..."). On a device the JNI exports are those entry points and the
// host finds them by name; the substitute host implements this interface and calls the registered
// callbacks itself. A callback runs on a host thread, never the game thread; it owns nothing of
// the registry's.
class HostCallbackRegistry {
public:
    using Callback = std::function<void(const std::vector<HostValue>& arguments)>;

    virtual ~HostCallbackRegistry() = default;

    // An entry point that answers the host at once (on the host's thread) with a value.
    using Query = std::function<HostValue()>;

    // Replaces any callback registered under `exportName`.
    virtual void registerCallback(const std::string& exportName, Callback callback) = 0;
    // Replaces any query registered under `exportName`.
    virtual void registerQuery(const std::string& exportName, Query query) = 0;
};

}  // namespace host
