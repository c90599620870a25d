/*
 * Walks a node tree depth first and fills a DrawList with quads and whatever self-drawing nodes
 * add. Both collect overloads enter through append, which finds the starting transform; visit then
 * recurses, passing each node's world transform down, and calls drawSelf between the two groups of
 * children. drawSelf picks the drawing path from the node's dynamic type and can re-enter visit or
 * append for nodes that are not plain children. The table of kinds is the one thing kept here
 * between walks.
 */
#include "render/SceneWalker.h"

#include <cstdint>
#include <iterator>
#include <typeinfo>
#include <utility>

#include "engine/director/TransitionScene.h"
#include "engine/render/DrawableNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"

namespace eng {
namespace {

// What the walker does with a node, by its dynamic type.
enum class Kind : unsigned char { Transition, Drawable, Sprite, LayerColor, Other };

// The first match wins, so the order matters: a Sprite subclass that is also a DrawableNode draws
// through appendDrawCommands, not as a plain sprite.
Kind kindOf(const Node* node) {
    if (dynamic_cast<const TransitionScene*>(node))
        return Kind::Transition;
    if (dynamic_cast<const DrawableNode*>(node))
        return Kind::Drawable;
    if (dynamic_cast<const Sprite*>(node))
        return Kind::Sprite;
    if (dynamic_cast<const LayerColor*>(node))
        return Kind::LayerColor;
    return Kind::Other;
}

// A dynamic_cast that fails compares type names along the class tree, and a frame draws the same
// few node types over and over: each type's kind is remembered in a small table keyed by the
// type's identity (a type that shares a slot is only judged again). Game thread.
Kind cachedKindOf(const Node* node) {
    struct Entry {
        const std::type_info* type = nullptr;
        Kind kind = Kind::Other;
    };
    static Entry entries[64];
    // Typeid of a dereferenced null pointer throws, so the node must not be null.
    const std::type_info* type = &typeid(*node);
    // Addresses 0x1230 and 0x1630 shift to 291 and 355, and both land in slot 35; such types evict
    // each other, which costs repeated casts but never gives a wrong kind.
    Entry& entry = entries[(reinterpret_cast<std::uintptr_t>(type) >> 4) % std::size(entries)];
    if (entry.type != type)
        entry = {type, kindOf(node)};
    return entry.kind;
}

}  // namespace

void SceneWalker::collect(const Node* root, std::vector<DrawCommand>& out) {
    DrawList list(false);
    append(root, list);
    std::vector<DrawCommand>& made = list.commands();
    out.insert(out.end(), std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
}

void SceneWalker::collect(const Node* root, DrawList& list) {
    list.clear();
    append(root, list);
}

void SceneWalker::append(const Node* root, DrawList& list) {
    if (!root)
        return;
    // Starts from the parent's transform because visit applies the root's own; starting from the
    // root's world transform would apply it twice. Ancestors' visibility is not looked at.
    const Node* parent = root->getParent();
    visit(root, parent ? parent->getNodeToWorldTransform() : AffineTransform::identity(), list);
}

void SceneWalker::visit(const Node* node, const AffineTransform& parentWorld, DrawList& list) {
    if (!node->isVisible())
        return;
    const AffineTransform world = parentWorld.concat(node->getNodeToParentTransform());
    const std::vector<Node*>& children = node->getChildren();
    size_t i = 0;
    // Relies on children being sorted by local z: with -2, -1, 0, 3 this loop stops at i = 2 and
    // the rest follow the node. A negative z after a non-negative one would be drawn over the
    // node.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) visit(children[i], world, list);
    drawSelf(node, world, list);
    for (; i < children.size(); ++i) visit(children[i], world, list);
}

void SceneWalker::drawSelf(const Node* node, const AffineTransform& world, DrawList& list) {
    const Kind kind = cachedKindOf(node);
    if (kind == Kind::Other)
        return;
    if (kind == Kind::Transition) {
        const auto* transition = static_cast<const TransitionScene*>(node);
        const Scene* under = transition->getOutScene();
        const Scene* over = transition->getInScene();
        // Visited last means drawn on top, so the pair is swapped when the outgoing scene must
        // cover the incoming one. Neither may be null, as visit does not check.
        if (!transition->isInSceneOnTop())
            std::swap(under, over);
        visit(under, world, list);
        visit(over, world, list);
        return;
    }
    const Color3B& color = node->getDisplayedColor();
    const Color4B tint{color.r, color.g, color.b, node->getDisplayedOpacity()};
    // Skips only this node's own drawing, along with any attached nodes; visit still walks its
    // children.
    if (tint.a == 0)
        return;
    if (kind == Kind::Drawable) {
        // Cannot be null: the kind came from this same cast on the same dynamic type.
        const auto* drawable = dynamic_cast<const DrawableNode*>(node);
        drawable->appendDrawCommands(list, world, tint);
        // Attached nodes go through append, so their own parent chain places them, not this node's
        // transform.
        drawable->forEachAttachedNode([&list](const Node* attached) { append(attached, list); });
    } else if (kind == Kind::Sprite) {
        drawSprite(*static_cast<const Sprite*>(node), world, tint, list);
    } else {
        drawLayerColor(*static_cast<const LayerColor*>(node), world, tint, list);
    }
}

void SceneWalker::drawSprite(const Sprite& sprite, const AffineTransform& world, const Color4B& tint,
                             DrawList& list) {
    Texture2D* texture = sprite.getTexture();
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0)
        return;
    const Rect& rect = sprite.getTextureRect();
    if (rect.size.width <= 0.f || rect.size.height <= 0.f)
        return;
    // A rect from x 32 to 96 in a texture 128 wide gives u 0.25 to 0.75; a horizontal flip swaps
    // the two and leaves the quad's corners alone.
    const float width = static_cast<float>(texture->getPixelsWide());
    const float height = static_cast<float>(texture->getPixelsHigh());
    // Texture rows run top down, so the quad's bottom edge samples the rect's larger v.
    Vec2 bottomLeft(rect.getMinX() / width, rect.getMaxY() / height);
    Vec2 topRight(rect.getMaxX() / width, rect.getMinY() / height);
    if (sprite.isFlippedX())
        std::swap(bottomLeft.x, topRight.x);
    if (sprite.isFlippedY())
        std::swap(bottomLeft.y, topRight.y);

    DrawCommand& command = list.commandFor(texture, sprite.getBlendFunc());
    command.addQuad(world, Rect(Vec2(), rect.size), bottomLeft, topRight, tint);
}

void SceneWalker::drawLayerColor(const LayerColor& layer, const AffineTransform& world, const Color4B& tint,
                                 DrawList& list) {
    const Size& size = layer.getContentSize();
    if (size.width <= 0.f || size.height <= 0.f)
        return;
    // With no texture, the quad's colour is the tint alone and its texture coordinates can stay
    // zero.
    DrawCommand& command = list.commandFor(nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED);
    command.addQuad(world, Rect(Vec2(), size), Vec2(), Vec2(), tint);
}

}  // namespace eng
