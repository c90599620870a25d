#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/DrawList.h"

namespace eng {

class LayerColor;
class Node;
class Sprite;

// Turns a scene graph into draw commands, in drawing order: for each visible node, its children
// with a negative local z, then the node itself, then its other children (ties in insertion
// order). An invisible node hides its whole subtree. A transition scene draws its old and new
// scenes as itself, the one on top last, so its own children (the fade cover) come over both.
//
// Known kinds: Sprite (texture rect, flips, blend function) and LayerColor (a flat quad); every
// other node kind draws through DrawableNode, and plain nodes draw nothing. Colours and opacity are
// the nodes' displayed ones, which the nodes keep up to date with cascading. Game thread.
class SceneWalker {
public:
    // Appends the commands of `root` and its descendants to `out`, in world points (the root's
    // ancestors, if any, place it), one command per node. A null root appends nothing.
    static void collect(const Node* root, std::vector<DrawCommand>& out);
    // The same into a list kept from frame to frame (cleared first), as a renderer keeps it.
    static void collect(const Node* root, DrawList& list);

private:
    static void append(const Node* root, DrawList& list);
    static void visit(const Node* node, const AffineTransform& parentWorld, DrawList& list);
    static void drawSelf(const Node* node, const AffineTransform& world, DrawList& list);
    static void drawSprite(const Sprite& sprite, const AffineTransform& world, const Color4B& tint,
                           DrawList& list);
    static void drawLayerColor(const LayerColor& layer, const AffineTransform& world, const Color4B& tint,
                               DrawList& list);
};

}  // namespace eng
