#include "online/FireBase.h"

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

}  // namespace puzzle
