#include "host/null/NullHost.h"

#include "host/JniSignature.h"

namespace host {

HostValue NullHost::answer(const HostCall& call) {
    const auto signature = JniSignature::parse(call.signature);
    return signature ? JniSignature::neutral(signature->result) : HostValue();
}

}  // namespace host
