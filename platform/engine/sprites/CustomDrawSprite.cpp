/*
 * Stores a caller-made triangle list and turns it into one indexed draw command per call. Drawing
 * moves and tints copies of the vertices, so a list can be drawn again unchanged until
 * setTriangles replaces it.
 */
#include "engine/sprites/CustomDrawSprite.h"

#include "engine/base/Log.h"
#include "engine/sprites/ColorModulate.h"
#include "engine/textures/Texture2D.h"

namespace eng {

CustomDrawSprite* CustomDrawSprite::create() {
    return createWith(new CustomDrawSprite());
}

void CustomDrawSprite::setTriangles(Texture2D* texture, std::vector<Vertex> vertices) {
    if (vertices.size() % 3 != 0) {
        ENG_LOGW("sprites", "custom draw: %zu vertices are not whole triangles; the last %zu dropped",
                 vertices.size(), vertices.size() % 3);
        // Seven vertices leave 7 % 3 = 1 over, so the list is cut to six.
        vertices.resize(vertices.size() - vertices.size() % 3);
    }
    triangleTexture_.reset(texture);
    vertices_ = std::move(vertices);
}

void CustomDrawSprite::appendDrawCommands(DrawList& out, const AffineTransform& world,
                                          const Color4B& tint) const {
    if (vertices_.empty())
        return;
    DrawCommand& command = out.add(triangleTexture_.get(), getBlendFunc());
    command.vertices.reserve(vertices_.size());
    command.indices.reserve(vertices_.size());
    for (const Vertex& vertex : vertices_) {
        // Taken before the push, so the index names the vertex added next; corners are not shared
        // between triangles.
        command.indices.push_back(static_cast<int>(command.vertices.size()));
        command.vertices.push_back(
            {world.apply(Vec2(vertex.x, vertex.y)), Vec2(vertex.u, vertex.v), modulate(vertex.color, tint)});
    }
}

}  // namespace eng
