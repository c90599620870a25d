#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/DrawableNode.h"
#include "engine/scene/Sprite.h"

// The break effect: a copy of a sprite's current image cut into up to 128 triangles (two per cell
// of a grid of at most 8 x 8 jittered points) that drift by their velocity and turn about their
// centre by their rotation step every frame (the frame time is not used). The triangles draw with
// the copied texture, the node's blend function and the node's displayed colour and opacity.
//
// Autoreleased; owned by the scene graph. Its user adds it, and fades and removes it. Positions are
// points in the effect's own space (origin at its bottom left). Game thread.
class ShatteredSprite : public eng::Sprite, public eng::DrawableNode {
public:
    static constexpr int kMaxTriangles = 128;
    static constexpr int kMaxPieces = 8;

    struct Triangle {
        eng::Vec2 vertices[3];
        eng::Vec2 texCoords[3];  // 0..1, origin at the texture's top left
        eng::Vec2 velocity;      // points per frame
        float rotation = 0.f;    // radians per frame
        eng::Vec2 centre;
    };

    // A new effect of `sprite` cut into piecesX x piecesY cells (each clamped to 1..8). Velocities
    // are drawn within the speed variance, rotation steps within the rotation variance; with
    // `radial` pieces fly away from the middle instead, faster the farther out they start. A
    // sprite without size gives an effect without pieces (logged). Null for a null sprite.
    static ShatteredSprite* shatterWithSprite(const eng::Sprite* sprite, int piecesX, int piecesY,
                                              float speedVariance, float rotationVariance, bool radial);
    // The same on this effect; false for a null sprite.
    bool initWithSprite(const eng::Sprite* sprite, int piecesX, int piecesY, float speedVariance,
                        float rotationVariance, bool radial);

    // Between range / 2 and range away from `base`, on a random side (two rand() draws); `base`
    // itself for a range of 0. A range too small to draw from (below 1/5000) gives base +/- range.
    static float randf(float base, float range);

    const std::vector<Triangle>& GetTriangles() const { return triangles_; }

    void update(float dt) override;
    void appendDrawCommands(eng::DrawList& out, const eng::AffineTransform& world,
                            const eng::Color4B& tint) const override;

private:
    ShatteredSprite() = default;

    void shatterSprite(const eng::Sprite* sprite, int piecesX, int piecesY, float speedVariance,
                       float rotationVariance, bool radial);

    std::vector<Triangle> triangles_;
    float speedVariance_ = 0.f;
    float rotationVariance_ = 0.f;
    bool radial_ = false;
};
