#include "host/HostCall.h"

namespace host {

std::string HostCall::toJson() const {
    std::string out = "{\"class\":" + host::toJson(className) + ",\"method\":" + host::toJson(method) +
                      ",\"signature\":" + host::toJson(signature) + ",\"args\":[";
    for (size_t i = 0; i < arguments.size(); ++i) out += (i ? "," : "") + host::toJson(arguments[i]);
    return out + "]}";
}

}  // namespace host
