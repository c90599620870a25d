/*
 * Calls the host's promotion bridge, probing for optional methods first, and carries its answers
 * back into the game. An offer arrives through gameResumed, is held with its picture, and is
 * handed out by adForUnit until it is dropped. A promotion event travels separately: OnCpEvent
 * stores it in file-level variables, and the poll started by SendCpEvent picks it up, publishes
 * its values and runs the callback.
 */
#include "online/CrossPromotion.h"

#include <string>
#include <utility>
#include <vector>

#include "board/LevelsFactory.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/textures/Image.h"
#include "engine/textures/TextureCache.h"
#include "host/JniCall.h"

namespace {

const char* const kBridge = "com/quorvix/crosspromotion/CrossPromotionBridge";
const char* const kEventPoll = "CheckCpFinished";
// Only the parameter part of the signature; callers append the return type, "V" or "Z".
const char* const kTwoTexts = "(Ljava/lang/String;Ljava/lang/String;)";

// The promotion event waiting for the poll (game thread).
bool cpFinished = false;
bool localCpClicked = false;
std::string localLinkClicked;
std::function<void()> mCallback;

// The signature is part of the lookup, return type included: a host method of the same name with
// other types counts as absent. The probe and the call after it must therefore use the same
// string.
bool has(const char* method, const std::string& signature) {
    return host::JniCall::hasStaticMethod(kBridge, method, signature);
}

// The pointer leads into the object's own map, so it is valid only while the object lives.
const host::HostValue* field(const host::HostObject& object, const char* name) {
    const auto it = object.fields.find(name);
    return it == object.fields.end() ? nullptr : &it->second;
}

// A field that is absent and one that holds another type both give an empty text.
std::string textField(const host::HostObject& object, const char* name) {
    const host::HostValue* value = field(object, name);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : "";
}

// The offer's picture: its bytes decoded into the texture cache under `key`; null when there are
// none or they are no picture.
eng::Sprite* picture(const host::HostObject& object, const std::string& key) {
    const host::HostValue* value = field(object, "ad_image_arr");
    const auto* bytes = value ? std::get_if<std::vector<uint8_t>>(value) : nullptr;
    if (!bytes)
        return nullptr;
    eng::Image* image = new eng::Image();
    eng::Texture2D* texture = nullptr;
    if (image->initWithImageData(bytes->data(), bytes->size()))
        texture = eng::TextureCache::getInstance()->addImage(image, key);
    else
        ENG_LOGW("crosspromotion", "the offer's picture (%zu bytes) does not decode: no picture",
                 bytes->size());
    // Balances the `new` above, whether or not the decoding worked; the sprite is built on the
    // texture, not on the image.
    image->release();
    return texture ? eng::Sprite::createWithTexture(texture) : nullptr;
}

}  // namespace

CrossPromotion* CrossPromotion::getInstance() {
    static CrossPromotion* instance = new CrossPromotion();
    return instance;
}

void CrossPromotion::startCpCarousel() {
    const int level = puzzle::LevelsFactory::getInstance()->GetCurrentLevel();
    ENG_LOGD("crosspromotion", "CpLimit level is [%d]", level);
    // At level 10 nothing is asked of the host; at level 11 the carousel starts.
    if (level >= kCarouselFirstLevel)
        host::JniCall::callStaticVoidMethod(kBridge, "startCpCarousel", "()V");
}

int CrossPromotion::getCpCarouseleInActive() {
    if (!has("getCpCarouseleInActiveTime", "()I"))
        return 0;
    return host::JniCall::callStaticIntMethod(kBridge, "getCpCarouseleInActiveTime", "()I");
}

int CrossPromotion::getNumberOfPromotionalAds() {
    if (!has("getNumberOfPromotionalAds", "()I"))
        return 0;
    return host::JniCall::callStaticIntMethod(kBridge, "getNumberOfPromotionalAds", "()I");
}

void CrossPromotion::openLink(const SPromotionalAd& ad) {
    if (has("openLink", std::string(kTwoTexts) + "V"))
        host::JniCall::callStaticVoidMethod(kBridge, "openLink", std::string(kTwoTexts) + "V", ad.promoName,
                                            ad.unit);
}

bool CrossPromotion::showButtonAd(const SPromotionalAd& ad) {
    if (!has("showButtonAd", std::string(kTwoTexts) + "Z"))
        return false;
    return host::JniCall::callStaticBooleanMethod(kBridge, "showButtonAd", std::string(kTwoTexts) + "Z",
                                                  ad.promoName, ad.unit);
}

bool CrossPromotion::hasAdForUnit(const char* unit) {
    if (!has("hasAdForUnit", "(Ljava/lang/String;)Z"))
        return false;
    return host::JniCall::callStaticBooleanMethod(kBridge, "hasAdForUnit", "(Ljava/lang/String;)Z", unit);
}

bool CrossPromotion::adForUnit(const char* unit, bool show, SPromotionalAd& ad) {
    if (!unit || !*unit || !show)
        return false;
    // The held offer is copied and only the copy gets the new unit, so the same offer can be
    // served to several units. The picture is shared by all copies and is kept alive here only
    // until dropHeldAd.
    if (heldAd_.picture) {
        ad = heldAd_;
        ad.unit = unit;
    }
    startCpCarousel();
    return true;
}

void CrossPromotion::setPromotionalAdsEnabled(bool enabled) {
    if (has("setPromotionalAdsEnabled", "(Z)V"))
        host::JniCall::callStaticVoidMethod(kBridge, "setPromotionalAdsEnabled", "(Z)V", enabled);
}

bool CrossPromotion::getPromotionalAdsEnabled() {
    if (!has("getPromotionalAdsEnabled", "()Z"))
        return false;
    return host::JniCall::callStaticBooleanMethod(kBridge, "getPromotionalAdsEnabled", "()Z");
}

void CrossPromotion::adShown(const SPromotionalAd& ad) {
    if (has("adShown", std::string(kTwoTexts) + "V"))
        host::JniCall::callStaticVoidMethod(kBridge, "adShown", std::string(kTwoTexts) + "V", ad.promoName,
                                            ad.unit);
}

void CrossPromotion::adDissmissed() {
    if (has("adDissmissed", "()V"))
        host::JniCall::callStaticVoidMethod(kBridge, "adDissmissed", "()V");
}

void CrossPromotion::adClicked(const SPromotionalAd& ad) {
    if (has("adClicked", std::string(kTwoTexts) + "V"))
        host::JniCall::callStaticVoidMethod(kBridge, "adClicked", std::string(kTwoTexts) + "V", ad.promoName,
                                            ad.unit);
}

void CrossPromotion::extraDelay() {
    if (has("extraDelay", "()V"))
        host::JniCall::callStaticVoidMethod(kBridge, "extraDelay", "()V");
}

// There are three ways to get false. Without the host method, neither `ad` nor the held offer
// changes. Without an offer, the picture is cleared and the held offer dropped. With a picture
// that does not decode, the name and link are filled in, but the held offer is dropped too.
bool CrossPromotion::gameResumed(bool flag, SPromotionalAd& ad) {
    static const std::string kSignature = "(Z)Lcom/quorvix/crosspromotion/PromotionalAd;";
    if (!has("gameResumed", kSignature))
        return false;
    const auto offer = host::JniCall::callStaticObjectMethod(kBridge, "gameResumed", kSignature, flag);
    ad.unit = "paused";
    if (!offer) {
        ad.picture = nullptr;
        dropHeldAd();
        return false;
    }
    ad.promoName = textField(*offer, "promoName");
    ad.link = textField(*offer, "link");
    ENG_LOGD("crosspromotion", "%s", ad.promoName.c_str());
    ENG_LOGD("crosspromotion", "%s", ad.link.c_str());
    ad.picture = picture(*offer, textField(*offer, "ad"));
    if (!ad.picture) {
        dropHeldAd();
        return false;
    }
    // heldAd_ stores the sprite as a plain pointer, so heldPicture_ has to be set together with
    // it.
    heldAd_ = ad;
    heldPicture_.reset(ad.picture);
    return true;
}

bool CrossPromotion::getVersionUpdateData(SVersionUpdateData& data) {
    static const std::string kSignature = "()Lcom/quorvix/crosspromotion/VersionUpdateData;";
    if (!has("getVersionUpdateData", kSignature))
        return false;
    const auto notice = host::JniCall::callStaticObjectMethod(kBridge, "getVersionUpdateData", kSignature);
    if (!notice)
        return false;
    data.description = textField(*notice, "description");
    data.link = textField(*notice, "link");
    const host::HostValue* force = field(*notice, "force");
    // True only for a field that exists, is a bool and is set; anything else leaves the update
    // optional.
    data.force = force && std::holds_alternative<bool>(*force) && std::get<bool>(*force);
    return true;
}

// There is one callback slot, so a second call replaces the first callback. An event reported
// before this call is still waiting in cpFinished and is delivered at the first poll.
void CrossPromotion::SendCpEvent(std::function<void()> callback) {
    mCallback = std::move(callback);
    eng::Director::getInstance()->getScheduler()->schedule([this](float dt) { CheckCpFinished(dt); }, this,
                                                           0.f, eng::Scheduler::REPEAT_FOREVER, 0.f, false,
                                                           kEventPoll);
}

void CrossPromotion::CheckCpFinished(float /*dt*/) {
    if (!cpFinished)
        return;
    // The link and the click are published before the callback runs, so the callback can read them
    // through getLastEventLink and getLastEventClicked.
    lastEventLink_ = localLinkClicked;
    cpFinished = false;
    lastEventClicked_ = localCpClicked;
    if (mCallback)
        mCallback();
    // One event ends the polling; the next one is noticed only after another SendCpEvent.
    eng::Director::getInstance()->getScheduler()->unschedule(kEventPoll, this);
    dropHeldAd();
}

// The offer is emptied before the reference is released, so heldAd_ never points at a sprite that
// is gone.
void CrossPromotion::dropHeldAd() {
    heldAd_ = SPromotionalAd{};
    heldPicture_.reset(nullptr);
}

void CrossPromotion::ResetCpEventCallback() {
    mCallback = nullptr;
}

// Only stores the event; the callback runs later, from the poll. Of two events between polls the
// later overwrites the earlier, and the callback runs once.
void CrossPromotion::OnCpEvent(bool clicked, const std::string& link) {
    localLinkClicked = link;
    localCpClicked = clicked;
    cpFinished = true;
}

void CrossPromotion::reset() {
    // The poll is stopped as well, so no callback can follow until SendCpEvent is called again.
    eng::Director::getInstance()->getScheduler()->unschedule(kEventPoll, this);
    cpFinished = false;
    localCpClicked = false;
    localLinkClicked.clear();
    mCallback = nullptr;
    lastEventClicked_ = false;
    lastEventLink_.clear();
    dropHeldAd();
}
