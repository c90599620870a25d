/*
 * Answers a host call from its signature alone; an unparsable signature yields an empty HostValue.
 */
#include "host/null/NullHost.h"

#include "host/JniSignature.h"

namespace host {

HostValue NullHost::answer(const HostCall& call) {
    const auto result = JniSignature::resultOf(call.signature);
    return result ? JniSignature::neutral(*result) : HostValue();
}

}  // namespace host
