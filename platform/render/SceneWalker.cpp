#include "render/SceneWalker.h"

#include <utility>

#include "engine/director/TransitionScene.h"
#include "engine/render/DrawableNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"

namespace eng {

void SceneWalker::collect(const Node* root, std::vector<DrawCommand>& out) {
    if (!root)
        return;
    const Node* parent = root->getParent();
    visit(root, parent ? parent->getNodeToWorldTransform() : AffineTransform::identity(), out, nullptr);
}

void SceneWalker::collect(const Node* root, DrawList& list) {
    list.clear();
    if (!root)
        return;
    const Node* parent = root->getParent();
    visit(root, parent ? parent->getNodeToWorldTransform() : AffineTransform::identity(), list.commands(),
          &list);
}

void SceneWalker::visit(const Node* node, const AffineTransform& parentWorld, std::vector<DrawCommand>& out,
                        DrawList* list) {
    if (!node->isVisible())
        return;
    const AffineTransform world = parentWorld.concat(node->getNodeToParentTransform());
    const std::vector<Node*>& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        visit(children[i], world, out, list);
    drawSelf(node, world, out, list);
    for (; i < children.size(); ++i) visit(children[i], world, out, list);
}

void SceneWalker::drawSelf(const Node* node, const AffineTransform& world, std::vector<DrawCommand>& out,
                           DrawList* list) {
    if (const auto* transition = dynamic_cast<const TransitionScene*>(node)) {
        const Scene* under = transition->getOutScene();
        const Scene* over = transition->getInScene();
        if (!transition->isInSceneOnTop())
            std::swap(under, over);
        visit(under, world, out, list);
        visit(over, world, out, list);
        return;
    }
    const Color3B& color = node->getDisplayedColor();
    const Color4B tint{color.r, color.g, color.b, node->getDisplayedOpacity()};
    if (tint.a == 0)
        return;
    if (const auto* drawable = dynamic_cast<const DrawableNode*>(node)) {
        drawable->appendDrawCommands(out, world, tint);
        drawable->forEachAttachedNode([&out](const Node* attached) { collect(attached, out); });
    } else if (const auto* sprite = dynamic_cast<const Sprite*>(node)) {
        drawSprite(*sprite, world, tint, out, list);
    } else if (const auto* layer = dynamic_cast<const LayerColor*>(node)) {
        drawLayerColor(*layer, world, tint, out, list);
    }
}

void SceneWalker::drawSprite(const Sprite& sprite, const AffineTransform& world, const Color4B& tint,
                             std::vector<DrawCommand>& out, DrawList* list) {
    Texture2D* texture = sprite.getTexture();
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0)
        return;
    const Rect& rect = sprite.getTextureRect();
    if (rect.size.width <= 0.f || rect.size.height <= 0.f)
        return;
    const float width = static_cast<float>(texture->getPixelsWide());
    const float height = static_cast<float>(texture->getPixelsHigh());
    // Texture rows run top down, so the quad's bottom edge samples the rect's larger v.
    Vec2 bottomLeft(rect.getMinX() / width, rect.getMaxY() / height);
    Vec2 topRight(rect.getMaxX() / width, rect.getMinY() / height);
    if (sprite.isFlippedX())
        std::swap(bottomLeft.x, topRight.x);
    if (sprite.isFlippedY())
        std::swap(bottomLeft.y, topRight.y);

    DrawCommand& command = list ? list->commandFor(texture, sprite.getBlendFunc()) : out.emplace_back();
    command.texture = texture;
    command.blend = sprite.getBlendFunc();
    command.addQuad(world, Rect(Vec2(), rect.size), bottomLeft, topRight, tint);
}

void SceneWalker::drawLayerColor(const LayerColor& layer, const AffineTransform& world, const Color4B& tint,
                                 std::vector<DrawCommand>& out, DrawList* list) {
    const Size& size = layer.getContentSize();
    if (size.width <= 0.f || size.height <= 0.f)
        return;
    DrawCommand& command =
        list ? list->commandFor(nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED) : out.emplace_back();
    command.blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    command.addQuad(world, Rect(Vec2(), size), Vec2(), Vec2(), tint);
}

}  // namespace eng
