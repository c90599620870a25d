#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "map/ILazyNode.h"

namespace eng {
class Sprite;
class Texture2D;
}  // namespace eng

namespace puzzle {

// One section of the map's trail: an image sprite that attaches to this node on demand. A missing
// image leaves the node empty; each forceLoad tries the file again.
//
// Ownership: the node retains its sprite from the first load until releaseLoad. Game thread only.
class LazyNodeMap : public ILazyNode {
public:
    // A new autoreleased node for `image`, not loading and without a sprite.
    static LazyNodeMap* create(const char* image);

    void asyncLoad() override;
    void forceLoad() override;
    void releaseLoad() override;
    void TouchedEvent(const eng::Vec2& point) override;
    void releaseViewLoad() override;
    bool isCaching() const override;
    bool isLoaded() const override;

    // The asynchronous load's answer (null when the file could not be read).
    void ImageLoaded(eng::Texture2D* texture);

    const std::string& getImage() const { return image_; }
    eng::Sprite* getSprite() const { return sprite_.get(); }

protected:
    explicit LazyNodeMap(std::string image) : image_(std::move(image)) {}

private:
    std::string image_;
    bool caching_ = false;
    eng::RefPtr<eng::Sprite> sprite_;
};

}  // namespace puzzle
