/*
 * Turns a rectangle into four coloured, textured vertices and six indices at the end of a command,
 * moving the corners to world space on the way.
 */
#include "engine/render/DrawCommand.h"

namespace eng {

void DrawCommand::addQuad(const AffineTransform& world, const Rect& rect, const Vec2& uvBottomLeft,
                          const Vec2& uvTopRight, const Color4B& color) {
    // Indices count from the quad's own first vertex: with 4 vertices already there, they are 4,
    // 5, 6 and 4, 6, 7.
    const int first = static_cast<int>(vertices.size());
    // Bottom left, bottom right, top right, top left.
    vertices.push_back({world.apply(Vec2(rect.getMinX(), rect.getMinY())), uvBottomLeft, color});
    vertices.push_back(
        {world.apply(Vec2(rect.getMaxX(), rect.getMinY())), Vec2(uvTopRight.x, uvBottomLeft.y), color});
    vertices.push_back({world.apply(Vec2(rect.getMaxX(), rect.getMaxY())), uvTopRight, color});
    vertices.push_back(
        {world.apply(Vec2(rect.getMinX(), rect.getMaxY())), Vec2(uvBottomLeft.x, uvTopRight.y), color});
    for (int corner : {0, 1, 2, 0, 2, 3}) indices.push_back(first + corner);
}

}  // namespace eng
