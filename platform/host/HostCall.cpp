/*
 * Builds the JSON text of a call piece by piece, which fixes the order of its keys.
 */
#include "host/HostCall.h"

namespace host {

std::string HostCall::toJson() const {
    std::string out = "{\"class\":";
    // The host:: qualifier is needed: a plain toJson here would find the member, which takes no
    // arguments.
    out += host::toJson(className);
    out += ",\"method\":";
    out += host::toJson(method);
    out += ",\"signature\":";
    out += host::toJson(signature);
    out += ",\"args\":[";
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i)
            out += ',';
        out += host::toJson(arguments[i]);
    }
    out += "]}";
    return out;
}

}  // namespace host
