/*
 * Keeps the list of nodes tied to the sprite. A node is moved to the sprite's position once, when
 * it is added.
 */
#include "board/TrackableSprite.h"

#include <algorithm>

TrackableSprite* TrackableSprite::create() {
    return createWith(new TrackableSprite());
}

TrackableSprite* TrackableSprite::create(const std::string& file, const eng::Rect& rect) {
    return createWithTexture(eng::sprite_factory::loadImage(file, kKind), rect);
}

void TrackableSprite::AddTrackerNode(eng::Node* node) {
    if (!node)
        return;
    node->setPosition(getPosition());
    trackers_.push_back(node);
}

void TrackableSprite::DeleteTrackerNode(eng::Node* node) {
    auto found = std::find(trackers_.begin(), trackers_.end(), node);
    // A node that was added twice stays listed once after this, so each add needs its own delete.
    if (found != trackers_.end())
        trackers_.erase(found);
}

void TrackableSprite::SetUsePhysics(bool usePhysics) {
    usePhysics_ = usePhysics;
    setPosition(getPosition());
}
