#pragma once

#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"

namespace eng {

class Texture2D;

// One corner of a triangle. The position is in world points (origin at the bottom left, y up);
// the texture coordinate is in 0..1 of the texture with its origin at the texture's top left; the
// colour is straight (not premultiplied) RGBA and multiplies the texel, or is the colour itself
// when the command has no texture.
struct DrawVertex {
    Vec2 position;
    Vec2 texCoord;
    Color4B color;
};

// A list of triangles drawn with one texture and one blend function: what node kinds hand to the
// back ends. A frame's commands go into a DrawList and are drawn in list order.
//
// Blend functions keep their OpenGL meaning. A source factor of one means the texture's pixels are
// premultiplied by their alpha (the default for sprites); vertex colours are straight whatever the
// blend function.
struct DrawCommand {
    // Not owned: the node that made the command keeps it alive until the frame is drawn. Null draws
    // the vertex colours alone.
    Texture2D* texture = nullptr;
    BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    std::vector<DrawVertex> vertices;
    // Three per triangle, into `vertices`.
    std::vector<int> indices;

    // Adds two triangles covering `rect` (node space, points) placed by `world`, in one colour.
    // `uvBottomLeft` and `uvTopRight` are the texture coordinates of the rect's bottom-left and
    // top-right corners (swap them to flip).
    void addQuad(const AffineTransform& world, const Rect& rect, const Vec2& uvBottomLeft,
                 const Vec2& uvTopRight, const Color4B& color);
};

}  // namespace eng
