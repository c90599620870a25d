#include "online/FireBase.h"

#include "economy/StorePopupManager.h"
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

void FireBase::send_On_coin_purchase(int pack, const std::string& /*price*/, int product, bool /*flag1*/,
                                     bool /*flag2*/) {
    if (pack == 0) {
        int coins = 0;
        int bombs = 0;
        int fireballs = 0;
        StorePopupManager::getInstance()->addPrizeByInappProductName(product, coins, bombs, fireballs);
    }
    ENG_LOGI("online", "event coin purchase of product %d not sent: analytics events are not built yet",
             product);
}

void FireBase::send_Level_Started(int level) {
    ENG_LOGI("online", "event Level_Started not sent (level %d): analytics events are not built yet", level);
}

void FireBase::send_Level_Finished(const char* event, int level, bool won, int score, int /*unused*/,
                                   int moveAllowance, int movesLeft, int seconds) {
    ENG_LOGI("online", "event %s not sent (level %d, %s, score %d, moves %d of %d, %d s)", event, level,
             won ? "won" : "not won", score, movesLeft, moveAllowance, seconds);
}

void FireBase::send_Level_Failed(int level, int seconds) {
    ENG_LOGI("online", "event Level_Failed not sent (level %d, %d s)", level, seconds);
}

}  // namespace puzzle
