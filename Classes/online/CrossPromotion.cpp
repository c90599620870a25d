#include "online/CrossPromotion.h"

#include <string>

#include "board/SharedMembers.h"
#include "engine/base/Log.h"
#include "host/JniCall.h"

namespace {

const char* const kBridge = "com/quorvix/crosspromotion/CrossPromotionBridge";
// The carousel shows from this level on.
constexpr int kCarouselFirstLevel = 11;

std::string textField(const host::HostObject& object, const char* name) {
    auto it = object.fields.find(name);
    if (it == object.fields.end())
        return "";
    const std::string* text = std::get_if<std::string>(&it->second);
    return text ? *text : "";
}

}  // namespace

CrossPromotion* CrossPromotion::getInstance() {
    static CrossPromotion* instance = new CrossPromotion();
    return instance;
}

void CrossPromotion::startCpCarousel() {
    int level = puzzle::SharedMembers::getInstance()->GetUserCurrentLevel();
    ENG_LOGD("crosspromotion", "CpLimit level is [%d]", level);
    if (level >= kCarouselFirstLevel)
        host::JniCall::callStaticVoidMethod(kBridge, "startCpCarousel", "()V");
}

bool CrossPromotion::hasAdForUnit(const char* unit) {
    return host::JniCall::callStaticBooleanMethod(kBridge, "hasAdForUnit", "(Ljava/lang/String;)Z", unit);
}

bool CrossPromotion::adForUnit(const char* unit, bool show, SPromotionalAd& /*ad*/) {
    if (!unit || !*unit || !show)
        return false;
    startCpCarousel();
    return true;
}

bool CrossPromotion::gameResumed(bool flag, SPromotionalAd& ad) {
    auto offer = host::JniCall::callStaticObjectMethod(kBridge, "gameResumed",
                                                       "(Z)Lcom/quorvix/crosspromotion/PromotionalAd;", flag);
    if (offer) {
        ad.promoName = textField(*offer, "promoName");
        ad.link = textField(*offer, "link");
    }
    // The offer's picture is not loaded yet, so no offer can show.
    ad.picture = nullptr;
    ad.unit = "paused";
    return false;
}

void CrossPromotion::setPromotionalAdsEnabled(bool enabled) {
    host::JniCall::callStaticVoidMethod(kBridge, "setPromotionalAdsEnabled", "(Z)V", enabled);
}

void CrossPromotion::openLink(const SPromotionalAd& ad) {
    host::JniCall::callStaticVoidMethod(kBridge, "openLink", "(Ljava/lang/String;Ljava/lang/String;)V",
                                        ad.promoName, ad.unit);
}

bool CrossPromotion::showButtonAd(const SPromotionalAd& ad) {
    return host::JniCall::callStaticBooleanMethod(
        kBridge, "showButtonAd", "(Ljava/lang/String;Ljava/lang/String;)Z", ad.promoName, ad.unit);
}

void CrossPromotion::adDissmissed() {
    host::JniCall::callStaticVoidMethod(kBridge, "adDissmissed", "()V");
}
