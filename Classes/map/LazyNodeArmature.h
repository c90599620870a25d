#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "map/ILazyNode.h"

namespace eng {
class Armature;
}

namespace puzzle {

// A skeletal animation that loads its sheets on demand: asyncLoad loads every sheet image in the
// background, adds each one's frame list to the frame cache, and once all are in has the factory
// build the armature inside the node and shows it playing the idle movement. A touch inside the
// armature's box plays the touch movement once. Nothing in the map makes one yet.
//
// Ownership: the node retains its armature (a child while shown). Game thread only.
class LazyNodeArmature : public ILazyNode {
public:
    // Builds the armature for the node; null when it cannot.
    using Factory = std::function<eng::Armature*(LazyNodeArmature*)>;
    // After the background load has shown the armature.
    using Done = std::function<void(LazyNodeArmature*)>;

    // `images[i]` is the sheet image of the frame list `frameLists[i]`.
    static LazyNodeArmature* create(Done done, std::vector<std::string> images,
                                    std::vector<std::string> frameLists, std::string idle, std::string touch,
                                    const eng::Size& size, Factory factory);

    void asyncLoad() override;
    // Builds the armature when needed (loading the frame lists now), shows it and loops the idle
    // movement.
    void forceLoad() override;
    void releaseLoad() override {}
    void TouchedEvent(const eng::Vec2& point) override;
    void releaseViewLoad() override;
    bool isCaching() const override { return loading_ || isLoaded(); }
    bool isLoaded() const override;

    eng::Armature* getArmature() const { return armature_.get(); }

protected:
    LazyNodeArmature() = default;

private:
    void imageLoaded();
    void addFrameLists();

    Done done_;
    std::vector<std::string> images_;
    std::vector<std::string> frameLists_;
    std::string idle_;
    std::string touch_;
    Factory factory_;
    eng::RefPtr<eng::Armature> armature_;
    size_t imagesPending_ = 0;
    bool loading_ = false;
};

}  // namespace puzzle
