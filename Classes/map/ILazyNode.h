#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace puzzle {

// A node whose picture attaches when it comes into view and detaches when it leaves.
//
// Ownership: an engine node; what it loads it holds itself. Game thread only.
class ILazyNode : public eng::Node {
public:
    // Starts loading in the background (when not already loading or loaded).
    virtual void asyncLoad() = 0;
    // Loads now when needed and attaches the picture.
    virtual void forceLoad() = 0;
    // Drops what was loaded.
    virtual void releaseLoad() = 0;
    virtual void TouchedEvent(const eng::Vec2& point) = 0;
    // Detaches the picture but keeps it, so a later forceLoad attaches it without loading.
    virtual void releaseViewLoad() = 0;
    // Loading or loaded.
    virtual bool isCaching() const = 0;
    // The picture is attached.
    virtual bool isLoaded() const = 0;
};

}  // namespace puzzle
