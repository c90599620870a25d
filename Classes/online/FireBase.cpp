#include "online/FireBase.h"

#include "engine/base/Log.h"
#include "host/JniCall.h"

namespace puzzle {

FireBase* FireBase::getInstance() {
    static FireBase* instance = new FireBase();
    return instance;
}

void FireBase::crashlyticsLog(const std::string& line) {
    host::JniCall::callStaticVoidMethod("plinvaro/zirir/main/PlinvaroOriginal", "crashlyticsLog",
                                        "(Ljava/lang/String;)V", line);
}

void FireBase::send_gdpr_status_changed_event() {
    ENG_LOGI("online", "event gdpr_status_changed not sent: analytics events are not built yet");
}

void FireBase::send_On_purchase(const std::string& item, int cost) {
    ENG_LOGI("online", "analytics event On_purchase (not sent yet): item %s, cost %d", item.c_str(), cost);
}

}  // namespace puzzle
