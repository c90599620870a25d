/*
 * Forwards two requests to static methods of one host class through JNI. The connection request is
 * gated by a stored flag, so a run that finds the flag false never reaches the host.
 */
#include "online/GooglePlayServices.h"

#include "engine/store/UserDefault.h"
#include "host/JniCall.h"

namespace {
const char* const kPlayServices = "plinvaro/zirir/outsource/gamecenter/GooglePlayServices";
}  // namespace

GooglePlayServices* GooglePlayServices::getInstance() {
    static GooglePlayServices* instance = new GooglePlayServices();
    return instance;
}

void GooglePlayServices::updateApp() {
    host::JniCall::callStaticVoidMethod(kPlayServices, "updateApp", "()V");
}

void GooglePlayServices::connnect() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    if (!store->getBoolForKey("IsFirstGoogleConnect", true))
        return;
    // Stored first, so a connection that fails is not retried on later runs.
    store->setBoolForKey("IsFirstGoogleConnect", false);
    // Flushed before the host call, so the cleared flag does not depend on how the connection
    // attempt ends.
    store->flush();
    host::JniCall::callStaticVoidMethod(kPlayServices, "connect", "()V");
}
