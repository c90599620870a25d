#pragma once

#include <functional>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/DrawList.h"

namespace eng {

class Node;

// The drawing hook of node kinds the scene walker does not know (labels, particles, widgets,
// custom triangle lists). A node class implements it alongside Node; the walker calls it once per
// frame, in drawing order, for each visible node that implements it, and it takes precedence over
// the walker's own drawing of a base class (a Sprite subclass that implements it draws only what
// it appends). Game thread.
class DrawableNode {
public:
    virtual ~DrawableNode() = default;

    // Appends this node's own triangles (not its children's) to `out`, in commands it asks of
    // `DrawList::add` (whose buffers are kept from frame to frame). `world` maps node space
    // (points from the node's bottom-left corner) to world points; `tint` is the node's displayed
    // colour and opacity, which the node should multiply into its vertex colours. Not called when
    // the displayed opacity is 0.
    virtual void appendDrawCommands(DrawList& out, const AffineTransform& world,
                                    const Color4B& tint) const = 0;

    // Nodes drawn right after this node's own triangles, each with its subtree and placed by its
    // own parent: nodes a class draws in its place without holding them as children (a widget's
    // renderers). Calls `draw` once per such node, in drawing order; none by default.
    virtual void forEachAttachedNode(const std::function<void(const Node*)>& /*draw*/) const {}
};

}  // namespace eng
