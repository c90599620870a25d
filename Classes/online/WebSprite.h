#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace eng {
class Image;
class Sprite;
class Texture2D;
}  // namespace eng

// A social-network user's picture (or any picture by URL): the default avatar with a turning
// spinner until the picture arrives, then the picture scaled to the display size, or, with the
// display size (0, 0), to its parent's width. Pictures shown are kept in WebSpriteCache, so a
// widget for a cached key shows it at once.
//
// While it waits, a widget holds one reference on itself; an answer for a key it no longer shows
// (a reused table cell), or for a widget nobody else holds any more, only lets that go. An id that
// can never be asked for (empty, or failing the id rule) fails at once: avatar, no spinner, the
// callback.
//
// Ownership: an engine node owned by its parent. Game thread only.
class WebSprite : public eng::Node {
public:
    // Run with the loaded resource whenever a picture, or the failure to get one, was applied.
    using Loaded = std::function<void(const std::string&)>;

    static constexpr int kPictureTag = 10000;
    static constexpr int kSpinnerTag = 10001;
    static constexpr const char* kDefaultPicture = "facebook_profile.png";
    static constexpr const char* kSpinnerPicture = "loading_purchase.png";
    static constexpr float kSpinnerTurnSeconds = 0.2f;

    // A widget of display size `size` for `id`'s picture (autoreleased).
    static WebSprite* createWithFriendId(const std::string& id, const Loaded& loaded, const eng::Size& size);
    // A widget fitting its parent's width for the picture at `url` (autoreleased).
    static WebSprite* createWithUrl(const std::string& url, const Loaded& loaded);

    // Show `id`'s picture; the replace form reuses a widget for another id. Always true.
    bool initWithFriendId(const std::string& id);
    bool replaceResourceWithFriendId(const std::string& id) { return initWithFriendId(id); }
    bool initWithUrl(const std::string& url);
    bool replaceResourceWithUrl(const std::string& url) { return initWithUrl(url); }

    // The default avatar with a spinner.
    void showLoading();
    // Shows `texture` as the picture and scales the widget.
    void updateTexture(eng::Texture2D* texture);
    // The answers of the two fetches.
    void facebookCallback(eng::Sprite* sprite, const std::string& id);
    void urlCallback(eng::Image* image, const std::string& url);

    const std::string& getLoadedResource() const { return loadedResource_; }
    // The id a widget made for a friend shows (the map's slots read it).
    const std::string& getFriendId() const { return loadedResource_; }
    // Whether `id` may be asked for: the client's user-id rule.
    static bool isValidFriendId(const std::string& id);

    ~WebSprite() override;

private:
    WebSprite(const Loaded& loaded, const eng::Size& size);

    // Applies an answer for `key`: a texture, or none for a failure; drops the waiting reference.
    void applyAnswer(eng::Texture2D* texture, const std::string& key);
    void removeSpinner();
    void loaded(const std::string& key);

    std::string loadedResource_;
    Loaded loaded_;
    eng::Size displaySize_;
};
