#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"

// A social-network user's picture. No picture service is reached yet: every picture is the
// default one ("friend_default.png"), sized to the asked box, and the callback runs at once.
//
// Friend ids come from outside (the game server, the social network) and would become part of a
// picture address: only ids of 1 to 64 characters from [0-9A-Za-z_-] are taken; any other is
// logged and gets no picture.
//
// Ownership: an engine sprite. Game thread only.
class WebSprite : public eng::Sprite {
public:
    using Loaded = std::function<void(WebSprite*)>;

    static constexpr const char* kDefaultPicture = "friend_default.png";

    // Null (logged) for an id that is not a valid friend id or without the default picture.
    static WebSprite* createWithFriendId(const std::string& id, const Loaded& loaded, const eng::Size& size);
    // Shows `id`'s picture instead; an invalid id is logged and changes nothing.
    void replaceResourceWithFriendId(const std::string& id);

    static bool isValidFriendId(const std::string& id);
    const std::string& getFriendId() const { return friendId_; }

private:
    std::string friendId_;
};
