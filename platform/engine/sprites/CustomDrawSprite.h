#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/render/DrawableNode.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"

namespace eng {

// A sprite that draws a list of triangles of the owner's making instead of its texture rect: one
// draw command per frame with the triangles' texture and the sprite's blend function, every vertex
// colour multiplied by the sprite's displayed colour and opacity. Replace the list whenever the
// shape changes (every frame for a rope). Until a list is set it draws nothing. Game thread.
class CustomDrawSprite : public Sprite, public DrawableNode {
public:
    // A corner: position in node space (points from the bottom-left corner, y up); texture
    // coordinate in 0..1 with its origin at the texture's top left; straight RGBA.
    struct Vertex {
        float x = 0.f;
        float y = 0.f;
        float u = 0.f;
        float v = 0.f;
        Color4B color;
    };

    static CustomDrawSprite* create();

    // Every three vertices make a triangle; an incomplete last one is dropped (logged). `texture`
    // is retained; null draws the vertex colours alone.
    void setTriangles(Texture2D* texture, std::vector<Vertex> vertices);
    const std::vector<Vertex>& getTriangleVertices() const { return vertices_; }
    Texture2D* getTriangleTexture() const { return triangleTexture_.get(); }

    void appendDrawCommands(DrawList& out, const AffineTransform& world, const Color4B& tint) const override;

private:
    CustomDrawSprite() = default;

    RefPtr<Texture2D> triangleTexture_;
    std::vector<Vertex> vertices_;
};

}  // namespace eng
