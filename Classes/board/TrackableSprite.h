#pragma once

#include <string>
#include <vector>

#include "engine/physics/PhysicsSprite.h"

// The sprite of every bubble: a physics sprite (placed by its Box2D body while one is bound) that
// also carries tracker nodes, the nodes that follow the bubble (rope ties and the like), and a
// use-physics flag that the level scene sets while the bubble falls.
//
// Tracker nodes are not owned, may be listed twice, and are not destroyed with the sprite.
// Positions are points in the parent's space. Game thread.
class TrackableSprite : public eng::SpriteFactory<TrackableSprite, eng::PhysicsSprite> {
public:
    static constexpr eng::SpriteKind kKind{"board", "bubble sprite"};
    // Autoreleased; null (logged) when the image, frame or texture is missing. The factories from
    // a whole file, a frame name, a texture or a frame are SpriteFactory's.
    static TrackableSprite* create();
    using eng::SpriteFactory<TrackableSprite, eng::PhysicsSprite>::create;
    static TrackableSprite* create(const std::string& file, const eng::Rect& rect);

    // Null is ignored; otherwise the node is put at this sprite's position and appended.
    void AddTrackerNode(eng::Node* node);
    // Removes the first occurrence of `node`, if any.
    void DeleteTrackerNode(eng::Node* node);
    const std::vector<eng::Node*>& GetTrackerNodes() const { return trackers_; }

    // The node's own position, not the body's.
    eng::Vec2 getRealPosition() const { return eng::Node::getPosition(); }

    virtual bool GetUsePhysics() const { return usePhysics_; }
    // Stores the flag and sets the position again to the current one (the body's while bound).
    virtual void SetUsePhysics(bool usePhysics);

protected:
    TrackableSprite() = default;

private:
    std::vector<eng::Node*> trackers_;
    bool usePhysics_ = false;
};
