/*
 * Runs a particle system in two halves: update() ages, moves and emits particles, and
 * appendDrawCommands() turns the live ones into quads without changing them. Emission rolls each
 * particle's own values from config_ once, so later changes to sizes, colours or speeds reach only
 * new particles. The emitter mode, gravity, position type, blending and alpha rule are read from
 * config_ each time and so affect live particles too. Both halves rely on the number of live
 * particles staying within totalParticles.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/base/Angle.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/particles/ParticleFileReader.h"
#include "engine/particles/ParticleRandom.h"
#include "engine/textures/TextureCache.h"

namespace eng {
namespace {

// Times within this many seconds of due count as reached.
constexpr float kTimeTolerance = 1e-4f;
// Emission owed within this fraction of a particle counts as due (float sums of dt * rate).
constexpr float kCountTolerance = 1e-4f;

// With value 50 and variance 10 the result lies in 40..60. A random number is drawn even for a
// variance of 0, so adding or removing a call shifts the rest of a seeded sequence.
float vary(float value, float variance) {
    return value + variance * particleRandomMinus1To1();
}

float clamp01(float value) {
    return std::clamp(value, 0.f, 1.f);
}

// Each channel varies on its own, so the hue can shift as well as the brightness. The braces fix
// the order of the draws as r, g, b, a.
Color4F varyColor(const Color4F& color, const Color4F& variance) {
    return {clamp01(vary(color.r, variance.r)), clamp01(vary(color.g, variance.g)),
            clamp01(vary(color.b, variance.b)), clamp01(vary(color.a, variance.a))};
}

Color4F lerpColor(const Color4F& from, const Color4F& to, float t) {
    return {std::lerp(from.r, to.r, t), std::lerp(from.g, to.g, t), std::lerp(from.b, to.b, t),
            std::lerp(from.a, to.a, t)};
}

// The clamp keeps the product within 0..tint, so the cast cannot wrap. Half of a tint of 255 is
// 127.5, which rounds to 128.
uint8_t toByte(float unit, uint8_t tint) {
    return static_cast<uint8_t>(std::lround(clamp01(unit) * tint));
}

// How far through its life a particle is, 0 at birth to 1 at death.
float lifeProgress(float timeToLive, float life) {
    // Life 4 with 1 second left gives 0.75. A particle with no life counts as finished, which
    // avoids dividing by zero.
    return life > 0.f ? clamp01(1.f - timeToLive / life) : 1.f;
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& descriptionFile) {
    const std::string text = FileUtils::getInstance()->getStringFromFile(descriptionFile);
    // An empty file is treated like one that cannot be read.
    if (text.empty()) {
        ENG_LOGW("particles", "cannot read the description file \"%s\"", descriptionFile.c_str());
        return nullptr;
    }
    std::string error;
    const std::optional<ParticleConfig> config = ParticleFileReader::parse(text, error);
    if (!config) {
        ENG_LOGW("particles", "invalid description file \"%s\": %s", descriptionFile.c_str(), error.c_str());
        return nullptr;
    }
    ParticleSystem* system = createWith(new ParticleSystem(config->totalParticles));
    // Replaces the whole config after init(). The total is the one given to the constructor, so
    // the room reserved there still matches.
    system->config_ = *config;
    if (!config->textureFile.empty()) {
        // The image lies beside the description; a missing one leaves untextured quads (logged by
        // the cache).
        const size_t slash = descriptionFile.find_last_of('/');
        // The folder keeps its slash: "fx/fire.json" naming "dot.png" gives "fx/dot.png". Without
        // a slash the image name is used alone.
        const std::string folder = slash == std::string::npos ? "" : descriptionFile.substr(0, slash + 1);
        system->setTexture(TextureCache::getInstance()->addImage(folder + config->textureFile));
    }
    return system;
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int count) {
    // Checked before construction because init() casts the total to size_t, where a negative count
    // would become a huge reservation.
    if (count < 1) {
        ENG_LOGW("particles", "createWithTotalParticles: %d is not a particle count", count);
        return nullptr;
    }
    return createWith(new ParticleSystem(count));
}

ParticleSystem::ParticleSystem(int totalParticles) {
    config_.totalParticles = totalParticles;
}

bool ParticleSystem::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Reserving the full total means emission does not reallocate during play, unless
    // setTotalParticles() raises the total later.
    particles_.reserve(static_cast<size_t>(config_.totalParticles));
    // Registered now (paused until the node enters a scene) so a warm-up copy can cancel it.
    scheduleUpdate();
    return true;
}

void ParticleSystem::setTotalParticles(int count) {
    config_.totalParticles = std::max(count, 0);
    // update() subtracts the live count from the total as unsigned numbers, so the count must
    // never be the larger: 5 - 8 would wrap to a huge room. The dropped particles are those at the
    // end of the array, not necessarily the youngest, since removal reorders it.
    if (particles_.size() > static_cast<size_t>(config_.totalParticles))
        particles_.resize(static_cast<size_t>(config_.totalParticles));
}

void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0.f;
}

// Parameters and texture are kept; only the emission clock, the fraction owed and the particles
// start over.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0.f;
    emitCounter_ = 0.f;
    particles_.clear();
}

void ParticleSystem::update(float dt) {
    // Swap-remove keeps the pass linear; drawing order among particles carries no meaning.
    for (size_t i = 0; i < particles_.size();) {
        if (advance(particles_[i], dt)) {
            ++i;
        } else {
            // The index stays put because the particle moved into this slot has not been aged yet
            // in this pass.
            particles_[i] = particles_.back();
            particles_.pop_back();
        }
    }

    if (active_) {
        const size_t room = static_cast<size_t>(config_.totalParticles) - particles_.size();
        // While the system is full the counter does not grow, so time spent full is not repaid in
        // a burst once particles die.
        if (config_.emissionRate > 0.f && room > 0) {
            emitCounter_ += dt * config_.emissionRate;
            // At 30 per second and a step of 1/60 s each update owes 0.5, so one particle appears
            // every second update. The tolerance lets a sum such as 0.99999 count as 1.
            const float due = std::floor(emitCounter_ + kCountTolerance);
            // All that was due is subtracted, even what the room then refuses, so the surplus is
            // dropped. The floor of 0 absorbs the tiny negative rest left when the tolerance
            // rounded up.
            emitCounter_ = std::max(0.f, emitCounter_ - due);
            // Clamped to the room while still a float (NaN counts as none): a huge rate is due more
            // particles than a size_t holds.
            const size_t count =
                static_cast<size_t>(std::fmin(std::fmax(due, 0.f), static_cast<float>(room)));
            for (size_t i = 0; i < count; ++i) emitParticle();
        }
        elapsed_ += dt;
        // Tested after emission, so the update that reaches the duration still emits, and a
        // duration of 0 emits in one update. Any negative duration runs until stopped, not just
        // DURATION_INFINITY.
        if (config_.duration >= 0.f && elapsed_ + kTimeTolerance >= config_.duration)
            stopSystem();
    }

    // Kept as the last step: removal may release the last reference to this node, so no member may
    // be touched after it.
    if (!active_ && particles_.empty() && autoRemoveOnFinish_)
        removeFromParentAndCleanup(true);
}

void ParticleSystem::emitParticle() {
    Particle& p = particles_.emplace_back();
    // A large variance can roll a negative life, which becomes 0. Such a particle is drawn in its
    // end state until the next update removes it.
    p.life = std::max(0.f, vary(config_.life, config_.lifeVar));
    p.timeToLive = p.life;
    p.emittedAt = getPosition();
    p.start = Vec2(vary(config_.sourcePosition.x, config_.sourcePositionVar.x),
                   vary(config_.sourcePosition.y, config_.sourcePositionVar.y));
    p.position = p.start;

    p.startColor = varyColor(config_.startColor, config_.startColorVar);
    p.endColor = varyColor(config_.endColor, config_.endColorVar);
    p.startSize = std::max(0.f, vary(config_.startSize, config_.startSizeVar));
    // Copies the size already rolled, so the particle keeps one size through its life and
    // endSizeVar has no effect.
    p.endSize = config_.endSize == ParticleConfig::SAME_AS_START
                    ? p.startSize
                    : std::max(0.f, vary(config_.endSize, config_.endSizeVar));
    p.startSpin = vary(config_.startSpin, config_.startSpinVar);
    p.endSpin = vary(config_.endSpin, config_.endSpinVar);

    const float direction = degreesToRadians(vary(config_.angle, config_.angleVar));
    // Only the current mode's fields are filled. advance() takes the mode from config_, not from
    // the particle, so after a switch the live particles move by fields left at 0.
    if (config_.emitterMode == EmitterMode::Gravity) {
        const float speed = vary(config_.speed, config_.speedVar);
        p.velocity = Vec2(std::cos(direction), std::sin(direction)) * speed;
        p.radialAccel = vary(config_.radialAccel, config_.radialAccelVar);
        p.tangentialAccel = vary(config_.tangentialAccel, config_.tangentialAccelVar);
    } else {
        p.angle = direction;
        p.degreesPerSecond = vary(config_.rotatePerSecond, config_.rotatePerSecondVar);
        p.startRadius = vary(config_.startRadius, config_.startRadiusVar);
        p.endRadius = config_.endRadius == ParticleConfig::SAME_AS_START
                          ? p.startRadius
                          : vary(config_.endRadius, config_.endRadiusVar);
        // Placed on its circle now because the particle is drawn before advance() first runs on
        // it.
        p.position = p.start + Vec2(std::cos(p.angle), std::sin(p.angle)) * p.startRadius;
    }
}

bool ParticleSystem::advance(Particle& p, float dt) const {
    p.timeToLive -= dt;
    // Repeated subtraction of dt leaves a small rounding rest; the tolerance keeps that from
    // adding a frame to the particle's life.
    if (p.timeToLive <= kTimeTolerance)
        return false;

    if (config_.emitterMode == EmitterMode::Gravity) {
        // Measured from the node's origin, not from the source position. Exactly at the origin
        // there is no direction, so both accelerations vanish and only gravity acts.
        const float distance = p.position.length();
        const Vec2 radial = distance > 0.f ? p.position / distance : Vec2();
        // The radial direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 accel = config_.gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
        p.velocity += accel * dt;
        // Uses the velocity just updated, so the path depends slightly on the step length. From
        // rest, an acceleration of 10 over 0.1 s gives speed 1 and a move of 0.1.
        p.position += p.velocity * dt;
    } else {
        p.angle += degreesToRadians(p.degreesPerSecond) * dt;
        // From radius 100 to 0 over a life of 4 s, 1 s left means progress 0.75 and radius 25.
        const float radius = std::lerp(p.startRadius, p.endRadius, lifeProgress(p.timeToLive, p.life));
        p.position = p.start + Vec2(std::cos(p.angle), std::sin(p.angle)) * radius;
    }
    return true;
}

void ParticleSystem::appendDrawCommands(DrawList& out, const AffineTransform& world,
                                        const Color4B& tint) const {
    if (particles_.empty())
        return;
    // One command holds every particle, since they share texture and blending. The reservations
    // allow 4 vertices and 6 indices per quad.
    DrawCommand& command = out.add(texture_.get(), config_.blend);
    command.vertices.reserve(particles_.size() * 4);
    command.indices.reserve(particles_.size() * 6);

    // Free particles stay put in the parent's space: undo the emitter's move since their emission.
    const AffineTransform parentToNode = getParentToNodeTransform();
    const bool free = config_.positionType == PositionType::Free;
    const Vec2 now = parentToNode.apply(getPosition());

    for (const Particle& p : particles_) {
        const float t = lifeProgress(p.timeToLive, p.life);
        const float size = std::lerp(p.startSize, p.endSize, t);
        if (size <= 0.f)
            continue;
        const float spin = degreesToRadians(std::lerp(p.startSpin, p.endSpin, t));
        const Color4F color = lerpColor(p.startColor, p.endColor, t);
        // With the option on, a red of 1 at alpha 0.5 is drawn as 0.5. The tint's alpha is applied
        // only to the vertex alpha.
        const float rgbScale = config_.opacityModifyRGB ? clamp01(color.a) : 1.f;
        const Color4B vertexColor{toByte(color.r * rgbScale, tint.r), toByte(color.g * rgbScale, tint.g),
                                  toByte(color.b * rgbScale, tint.b), toByte(color.a, tint.a)};

        // Subtracting two mapped points cancels the translation and leaves the emitter's move in
        // node space. If an unturned, unscaled node moved by (10, 0), a particle at (2, 0) is
        // drawn at (-8, 0), the same spot in the parent. Only the move is undone: turning or
        // scaling the node still carries its free particles along.
        const Vec2 centre = free ? p.position + parentToNode.apply(p.emittedAt) - now : p.position;
        AffineTransform local;  // clockwise spin about the particle's centre
        local.a = std::cos(spin);
        local.b = -std::sin(spin);
        local.c = std::sin(spin);
        local.d = std::cos(spin);
        local.tx = centre.x;
        local.ty = centre.y;
        // The quad is centred on (0, 0) so that the local transform spins it about its own centre
        // before moving it into place.
        const float half = size / 2.f;
        command.addQuad(world.concat(local), Rect(-half, -half, size, size), Vec2(0.f, 1.f), Vec2(1.f, 0.f),
                        vertexColor);
    }
}

}  // namespace eng
