#include "online/WebSprite.h"

#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"
#include "online/WebSpriteCache.h"
#include "online/ZintrelClient.h"

namespace {

// The spinner's size against the default avatar's.
constexpr float AVATAR_USER_GREEN_CIRCLE_SCALE = 0.65f;

}  // namespace

WebSprite::WebSprite(const Loaded& loaded, const eng::Size& size) : loaded_(loaded), displaySize_(size) {}

WebSprite::~WebSprite() = default;

WebSprite* WebSprite::createWithFriendId(const std::string& id, const Loaded& loaded, const eng::Size& size) {
    WebSprite* widget = createWith(new WebSprite(loaded, size));
    widget->showLoading();
    widget->initWithFriendId(id);
    return widget;
}

WebSprite* WebSprite::createWithUrl(const std::string& url, const Loaded& loaded) {
    WebSprite* widget = createWith(new WebSprite(loaded, eng::Size(0, 0)));
    widget->showLoading();
    widget->initWithUrl(url);
    return widget;
}

bool WebSprite::isValidFriendId(const std::string& id) {
    return ZintrelClient::isGraphUserId(id);
}

bool WebSprite::initWithFriendId(const std::string& id) {
    loadedResource_ = id;
    if (eng::Texture2D* cached = WebSpriteCache::getInstance()->get(id)) {
        updateTexture(cached);
        loaded(id);
        return true;
    }
    showLoading();
    if (!isValidFriendId(id)) {
        // Nothing can be asked for this id: the avatar stays, without a spinner.
        ENG_LOGW("online", "a picture for an id that is not a user id (%zu bytes): the default avatar",
                 id.size());
        removeSpinner();
        loaded(id);
        return true;
    }
    // The callback captures a bare `this`, so this reference is what keeps the widget alive until
    // applyAnswer releases it. Each request that is sent takes its own reference, also when a
    // reused widget has several on their way.
    retain();  // until the answer
    ZintrelClient::getInstance()->fbGetFriendProfileImage(
        id, FB_IMAGE_SQUARE, [this, id](eng::Sprite* sprite) { facebookCallback(sprite, id); });
    return true;
}

bool WebSprite::initWithUrl(const std::string& url) {
    // Set before the cache is looked at: an answer still on its way for the address shown before
    // must find it replaced, or it would cover the cached picture.
    loadedResource_ = url;
    if (eng::Texture2D* cached = WebSpriteCache::getInstance()->get(url)) {
        updateTexture(cached);
        loaded(url);
        return true;
    }
    showLoading();
    retain();  // until the answer
    ZintrelClient::getInstance()->ziGetImageFromUrl(
        url, [this, url](eng::Image* image) { urlCallback(image, url); });
    return true;
}

void WebSprite::showLoading() {
    eng::Texture2D* avatar = eng::TextureCache::getInstance()->addImage(kDefaultPicture);
    if (avatar)
        updateTexture(avatar);
    else
        ENG_LOGW("online", "the default avatar %s is missing", kDefaultPicture);
    // updateTexture has already removed a spinner, but it does not run when the avatar is missing.
    // Removing it here keeps one spinner however often showLoading is called; the factories and
    // the init methods both call it.
    removeSpinner();
    eng::Sprite* spinner = eng::Sprite::create(kSpinnerPicture);
    if (!spinner)
        return;
    // An avatar 100 wide and a spinner 130 wide give 100 / 130 * 0.65 = 0.5. The width is tested
    // first because it is the divisor.
    const float spinnerWidth = spinner->getContentSize().width;
    if (avatar && spinnerWidth > 0)
        spinner->setScale(avatar->getContentSize().width / spinnerWidth * AVATAR_USER_GREEN_CIRCLE_SCALE);
    spinner->runAction(eng::RepeatForever::create(eng::RotateBy::create(kSpinnerTurnSeconds, 360.f)));
    addChild(spinner, 1, kSpinnerTag);
}

void WebSprite::updateTexture(eng::Texture2D* texture) {
    // Both children go before the new sprite is made, so a failed creation leaves the widget with
    // neither.
    removeChildByTag(kSpinnerTag, true);
    removeChildByTag(kPictureTag, true);
    eng::Sprite* picture = eng::Sprite::createWithTexture(texture);
    if (!picture)
        return;
    picture->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    const eng::Size own = picture->getContentSize();
    addChild(picture, 0, kPictureTag);
    // The content size stays the texture's own; the display size is reached through the node's
    // scale alone.
    setContentSize(own);
    if (own.width <= 0 || own.height <= 0)
        return;
    // One factor serves both axes here: a picture 200 wide in a parent 50 wide gets 0.25. Without
    // a parent the scale stays as it was.
    if (displaySize_.width == 0 && displaySize_.height == 0) {
        if (eng::Node* parent = getParent())
            setScale(parent->getContentSize().width / own.width);
        return;
    }
    // The axes scale separately, so the proportions may change: 200 x 100 shown at 50 x 50 gets
    // 0.25 and 0.5.
    setScale(displaySize_.width / own.width, displaySize_.height / own.height);
}

void WebSprite::facebookCallback(eng::Sprite* sprite, const std::string& id) {
    applyAnswer(sprite ? sprite->getTexture() : nullptr, id);
}

void WebSprite::urlCallback(eng::Image* image, const std::string& url) {
    eng::Texture2D* texture = nullptr;
    if (image)
        texture = eng::TextureCache::getInstance()->addImage(image, url);
    applyAnswer(texture, url);
}

void WebSprite::applyAnswer(eng::Texture2D* texture, const std::string& key) {
    // Only the waiting reference left: the widget left its place before the answer came. A
    // newer request replaced the key: its own answer will show.
    if (getReferenceCount() <= 1 || key != loadedResource_) {
        // This may destroy the widget, so no member may be used after it.
        release();
        return;
    }
    if (texture) {
        WebSpriteCache::getInstance()->put(key, texture);
        updateTexture(texture);
    } else {
        removeSpinner();
    }
    loaded(key);
    // Released last: the callback may take the widget from its parent, and this reference keeps it
    // alive until the callback returns.
    release();
}

void WebSprite::removeSpinner() {
    removeChildByTag(kSpinnerTag, true);
}

void WebSprite::loaded(const std::string& key) {
    // Calling an empty std::function would throw, so a widget may be made without a callback.
    if (loaded_)
        loaded_(key);
}
