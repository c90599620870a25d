/*
 * Cuts a sprite's image into loose triangles and animates them as one node. Creation draws the
 * sprite into an off-screen texture, lays a jittered point grid over it and splits each grid cell
 * into two triangles, each with its own velocity, rotation step and centre. From then on the
 * triangle list is the shared state: the per-frame update moves the vertices in place, and drawing
 * turns them into one textured command. Texture coordinates are fixed at creation, so each piece
 * carries its part of the image along.
 */
#include "board/ShatteredSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/sprites/RenderTexture.h"
#include "engine/textures/Texture2D.h"

ShatteredSprite* ShatteredSprite::shatterWithSprite(const eng::Sprite* sprite, int piecesX, int piecesY,
                                                    float speedVariance, float rotationVariance,
                                                    bool radial) {
    if (!sprite)
        return nullptr;
    ShatteredSprite* effect = createWith(new ShatteredSprite());
    effect->initWithSprite(sprite, piecesX, piecesY, speedVariance, rotationVariance, radial);
    return effect;
}

// Returns true even when shatterSprite gives up for want of a canvas; the effect is then scheduled
// but has no triangles to move or draw.
bool ShatteredSprite::initWithSprite(const eng::Sprite* sprite, int piecesX, int piecesY, float speedVariance,
                                     float rotationVariance, bool radial) {
    if (!sprite)
        return false;
    radial_ = radial;
    shatterSprite(sprite, piecesX, piecesY, speedVariance, rotationVariance, radial);
    scheduleUpdate();
    return true;
}

// For range 2 the span is 10000, so r / 10000 runs from 0 to 0.9999 and v from -2 to -1.0001; the
// second draw picks the side of base. The span test keeps the modulo from dividing by zero.
float ShatteredSprite::randf(float base, float range) {
    if (range == 0.f)
        return base;
    const int span = static_cast<int>(range * 0.5f * 10000.f);
    const int r = span >= 1 ? std::rand() % span : 0;
    const float v = static_cast<float>(r) / 10000.f - range;
    return std::rand() % 2 ? base - v : base + v;
}

void ShatteredSprite::shatterSprite(const eng::Sprite* sprite, int piecesX, int piecesY, float speedVariance,
                                    float rotationVariance, bool radial) {
    triangles_.clear();
    const eng::Size size = sprite->getContentSize();
    const float w = size.width;
    const float h = size.height;
    // Rounded up so that a fractional size keeps its last partial row and column: 40.5 x 30 needs
    // a 41 x 30 canvas.
    eng::RenderTexture* canvas =
        eng::RenderTexture::create(static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h)));
    if (!canvas) {
        ENG_LOGW("board", "nothing to shatter: the sprite is %.1f x %.1f", static_cast<double>(w),
                 static_cast<double>(h));
        return;
    }
    canvas->drawSpriteCentred(*sprite);
    setTexture(canvas->getTexture());
    setTextureRect(eng::Rect(0.f, 0.f, w, h));
    speedVariance_ = speedVariance;
    rotationVariance_ = rotationVariance;

    // The lower bound prevents a division by zero in the cell size, the upper one keeps the
    // indices inside the fixed points array.
    piecesX = std::clamp(piecesX, 1, kMaxPieces);
    piecesY = std::clamp(piecesY, 1, kMaxPieces);
    eng::Vec2 points[kMaxPieces + 1][kMaxPieces + 1];
    // Each point shifts by 0 to 0.44 of a cell, so neighbours never swap order. With w = 80 and 8
    // pieces, point 3 lies at x 30 to 34.4 and point 4 starts at 40.
    for (int x = 0; x <= piecesX; ++x) {
        for (int y = 0; y <= piecesY; ++y) {
            points[x][y] = eng::Vec2(w / piecesX * (x + (std::rand() % 45) / 100.f),
                                     h / piecesY * (y + (std::rand() % 45) / 100.f));
        }
    }

    const eng::Texture2D* texture = getTexture();
    // The image may fill just part of its texture; these factors shrink the 0..1 coordinates to
    // the filled part.
    const float uScale =
        texture->getContentSizeInPixels().width / static_cast<float>(texture->getPixelsWide());
    const float vScale =
        texture->getContentSizeInPixels().height / static_cast<float>(texture->getPixelsHigh());
    auto makePiece = [&](Triangle& piece) {
        piece.velocity = speedVariance != 0.f
                             ? eng::Vec2(randf(0.f, speedVariance), randf(0.f, speedVariance))
                             : eng::Vec2(0.f, 0.f);
        piece.rotation = rotationVariance != 0.f ? randf(0.f, rotationVariance) : 0.f;
    };
    // Needs the three vertices in place, since the texture coordinates and the centre come from
    // them. V is flipped because vertices count upwards from the bottom: with h = 100, a vertex at
    // y = 25 gets 0.75 x vScale.
    auto finishPiece = [&](Triangle& piece) {
        piece.centre = eng::Vec2(0.f, 0.f);
        for (int i = 0; i < 3; ++i) {
            const eng::Vec2& vertex = piece.vertices[i];
            piece.texCoords[i] = eng::Vec2(vertex.x / w * uScale, (1.f - vertex.y / h) * vScale);
            piece.centre += vertex;
        }
        piece.centre = piece.centre / 3.f;
        // Replaces the random velocity. With w = 100, a centre at x = 75 gets half of
        // speedVariance, one at x = 50 gets none, and one at x = 25 minus half.
        if (radial) {
            piece.velocity = eng::Vec2((piece.centre.x - w / 2.f) / (w * 0.5f) * speedVariance,
                                       (piece.centre.y - h / 2.f) / (h * 0.5f) * speedVariance);
        }
        triangles_.push_back(piece);
    };

    for (int x = 0; x < piecesX; ++x) {
        for (int y = 0; y < piecesY && static_cast<int>(triangles_.size()) < kMaxTriangles; ++y) {
            Triangle first;
            Triangle second;
            makePiece(first);
            makePiece(second);
            const eng::Vec2& p00 = points[x][y];
            const eng::Vec2& p10 = points[x + 1][y];
            const eng::Vec2& p01 = points[x][y + 1];
            const eng::Vec2& p11 = points[x + 1][y + 1];
            // Picks at random which diagonal divides the cell; both triangles share it, so they
            // start without a gap between them.
            if (std::rand() % 2 == 0) {
                first.vertices[0] = p00, first.vertices[1] = p10, first.vertices[2] = p01;
                second.vertices[0] = p10, second.vertices[1] = p11, second.vertices[2] = p01;
            } else {
                first.vertices[0] = p00, first.vertices[1] = p11, first.vertices[2] = p01;
                second.vertices[0] = p00, second.vertices[1] = p10, second.vertices[2] = p11;
            }
            finishPiece(first);
            finishPiece(second);
        }
    }
}

void ShatteredSprite::update(float /*dt*/) {
    for (Triangle& piece : triangles_) {
        // The centre moves before the vertices, and by the same step, so each offset below is
        // purely the piece's shape and the turn doesn't distort it.
        piece.centre += piece.velocity;
        const float cosine = std::cos(piece.rotation);
        const float sine = std::sin(piece.rotation);
        for (eng::Vec2& vertex : piece.vertices) {
            vertex += piece.velocity;
            const eng::Vec2 offset = vertex - piece.centre;
            vertex = piece.centre +
                     eng::Vec2(offset.x * cosine - offset.y * sine, offset.x * sine + offset.y * cosine);
        }
    }
}

void ShatteredSprite::appendDrawCommands(eng::DrawList& out, const eng::AffineTransform& world,
                                         const eng::Color4B& tint) const {
    if (triangles_.empty())
        return;
    eng::DrawCommand& command = out.add(getTexture(), getBlendFunc());
    command.vertices.reserve(triangles_.size() * 3);
    command.indices.reserve(triangles_.size() * 3);
    for (const Triangle& piece : triangles_) {
        for (int i = 0; i < 3; ++i) {
            // The index is taken before its vertex is added, so it equals that vertex's position.
            // Triangles share no vertices, because neighbours drift apart.
            command.indices.push_back(static_cast<int>(command.vertices.size()));
            command.vertices.push_back({world.apply(piece.vertices[i]), piece.texCoords[i], tint});
        }
    }
}
