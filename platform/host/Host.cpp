/*
 * Owns the process-wide host in a function-local static, built as a NullHost on first use;
 * active() lends a reference and install() swaps the owner.
 */
#include "host/Host.h"

#include "host/null/NullHost.h"

namespace host {
namespace {

std::unique_ptr<Host>& slot() {
    static std::unique_ptr<Host> active = std::make_unique<NullHost>();
    return active;
}

}  // namespace

bool Host::hasMethod(const std::string& /*className*/, const std::string& /*method*/,
                     const std::string& /*signature*/) const {
    return false;
}

Host& Host::active() {
    return *slot();
}

std::unique_ptr<Host> Host::install(std::unique_ptr<Host> host) {
    std::unique_ptr<Host> previous = std::move(slot());
    // The slot is empty after the move above, so it must be refilled, with a NullHost if need be,
    // because active() dereferences it unchecked.
    slot() = host ? std::move(host) : std::make_unique<NullHost>();
    return previous;
}

}  // namespace host
