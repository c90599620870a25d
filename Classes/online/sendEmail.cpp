/*
 * Forwards three strings, in the order given, to a static Java method over JNI; being void, the
 * call reports no outcome to callers.
 */
#include "online/sendEmail.h"

#include "host/JniCall.h"

sendEmail* sendEmail::getInstance() {
    static sendEmail* instance = new sendEmail();
    return instance;
}

void sendEmail::SendSimpleEmail(const std::string& a, const std::string& b, const std::string& c) {
    host::JniCall::callStaticVoidMethod("plinvaro/zirir/outsource/SendEmail", "sendSimpleEmail",
                                        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", a, b, c);
}
