#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/render/DrawableNode.h"
#include "engine/scene/Node.h"
#include "engine/textures/Texture2D.h"

namespace eng {

// A node that emits particles and draws each live one as a square textured quad with its own
// colour, size and spin, around the node's origin. Game thread.
//
// Each frame, in the node's update: live particles age by dt and move (the dead leave), then, while
// active, new particles are emitted at `emissionRate` per second up to `totalParticles` live at
// once, then the emission clock advances and emission stops once `duration` has passed. A particle
// emitted in a frame is first aged in the next, so a life of k frames is drawn k times. Times within
// 1e-4 s count as reached, so lifetimes and durations land on exact frames of a fixed step.
//
// The update is scheduled at creation and runs while the node is in a running scene;
// unscheduleUpdate() freezes the system (a warm-up copy). With auto-remove on, the node removes
// itself from its parent (with cleanup) in the frame its emission has ended and its last particle
// died. Retains its texture.
class ParticleSystem : public Node, public DrawableNode {
public:
    using EmitterMode = ParticleConfig::EmitterMode;
    using PositionType = ParticleConfig::PositionType;

    // From a description file (our JSON, whatever its extension), read through FileUtils at every
    // call. Null, with a logged line, when the file is missing or invalid. Autoreleased.
    static ParticleSystem* create(const std::string& descriptionFile);
    // Room for `count` live particles, every other parameter at its default (no emission until a
    // rate and a life are set). Autoreleased; null when count < 1.
    static ParticleSystem* createWithTotalParticles(int count);

    // --- Running ---------------------------------------------------------------------------
    // Ends emission; live particles play out.
    void stopSystem();
    // Drops the live particles and starts emitting again from time 0.
    void resetSystem();
    // True while emitting.
    bool isActive() const { return active_; }
    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    void update(float dt) override;

    // --- Parameters (see ParticleConfig for units) ----------------------------------------------
    const ParticleConfig& getConfig() const { return config_; }

    void setEmitterMode(EmitterMode mode) { config_.emitterMode = mode; }
    void setPositionType(PositionType type) { config_.positionType = type; }
    void setDuration(float seconds) { config_.duration = seconds; }
    float getDuration() const { return config_.duration; }
    // Live particles beyond the new total are dropped.
    void setTotalParticles(int count);
    int getTotalParticles() const { return config_.totalParticles; }
    void setEmissionRate(float perSecond) { config_.emissionRate = perSecond; }
    float getEmissionRate() const { return config_.emissionRate; }

    void setLife(float seconds) { config_.life = seconds; }
    float getLife() const { return config_.life; }
    void setLifeVar(float seconds) { config_.lifeVar = seconds; }
    void setAngle(float degrees) { config_.angle = degrees; }
    void setAngleVar(float degrees) { config_.angleVar = degrees; }
    void setSourcePosition(const Vec2& offset) { config_.sourcePosition = offset; }
    void setPosVar(const Vec2& variance) { config_.sourcePositionVar = variance; }

    void setStartSize(float points) { config_.startSize = points; }
    float getStartSize() const { return config_.startSize; }
    void setStartSizeVar(float points) { config_.startSizeVar = points; }
    void setEndSize(float points) { config_.endSize = points; }
    void setEndSizeVar(float points) { config_.endSizeVar = points; }
    void setStartSpin(float degrees) { config_.startSpin = degrees; }
    void setStartSpinVar(float degrees) { config_.startSpinVar = degrees; }
    void setEndSpin(float degrees) { config_.endSpin = degrees; }
    void setEndSpinVar(float degrees) { config_.endSpinVar = degrees; }
    void setStartColor(const Color4F& color) { config_.startColor = color; }
    void setStartColorVar(const Color4F& variance) { config_.startColorVar = variance; }
    void setEndColor(const Color4F& color) { config_.endColor = color; }
    void setEndColorVar(const Color4F& variance) { config_.endColorVar = variance; }

    void setBlendFunc(const BlendFunc& blend) { config_.blend = blend; }
    const BlendFunc& getBlendFunc() const { return config_.blend; }
    void setOpacityModifyRGB(bool modify) { config_.opacityModifyRGB = modify; }
    bool isOpacityModifyRGB() const { return config_.opacityModifyRGB; }
    // Null draws untextured quads.
    void setTexture(Texture2D* texture) { texture_.reset(texture); }
    Texture2D* getTexture() const { return texture_.get(); }

    void setGravity(const Vec2& gravity) { config_.gravity = gravity; }
    void setSpeed(float pointsPerSecond) { config_.speed = pointsPerSecond; }
    void setSpeedVar(float pointsPerSecond) { config_.speedVar = pointsPerSecond; }
    void setRadialAccel(float accel) { config_.radialAccel = accel; }
    void setRadialAccelVar(float accel) { config_.radialAccelVar = accel; }
    void setTangentialAccel(float accel) { config_.tangentialAccel = accel; }
    void setTangentialAccelVar(float accel) { config_.tangentialAccelVar = accel; }

    void setStartRadius(float points) { config_.startRadius = points; }
    void setStartRadiusVar(float points) { config_.startRadiusVar = points; }
    void setEndRadius(float points) { config_.endRadius = points; }
    void setEndRadiusVar(float points) { config_.endRadiusVar = points; }
    void setRotatePerSecond(float degrees) { config_.rotatePerSecond = degrees; }
    void setRotatePerSecondVar(float degrees) { config_.rotatePerSecondVar = degrees; }

    // --- Drawing ---------------------------------------------------------------------------------
    void appendDrawCommands(DrawList& out, const AffineTransform& world, const Color4B& tint) const override;

protected:
    explicit ParticleSystem(int totalParticles);
    bool init() override;

private:
    struct Particle {
        float timeToLive = 0.f;
        float life = 0.f;
        // The emitter's position in its parent when the particle was emitted (free particles).
        Vec2 emittedAt;
        Vec2 start;  // source position with its variance
        Vec2 position;
        Color4F startColor, endColor;
        float startSize = 0.f, endSize = 0.f;
        float startSpin = 0.f, endSpin = 0.f;
        // Gravity mode.
        Vec2 velocity;
        float radialAccel = 0.f, tangentialAccel = 0.f;
        // Radius mode.
        float angle = 0.f, degreesPerSecond = 0.f;
        float startRadius = 0.f, endRadius = 0.f;
    };

    void emitParticle();
    // Ages and moves one particle; false once it died.
    bool advance(Particle& particle, float dt) const;

    ParticleConfig config_;
    RefPtr<Texture2D> texture_;
    std::vector<Particle> particles_;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
    float elapsed_ = 0.f;
    float emitCounter_ = 0.f;
};

}  // namespace eng
