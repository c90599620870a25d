#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"

namespace eng {

// Everything that shapes a particle system's emission, as set from code or read from a
// description file. Each "Var" is a variance: a particle gets value + variance * r with r uniform
// in [-1, 1]. Times in seconds, angles in degrees (counter-clockwise from +x), distances in
// points of the emitter's space, colours in 0..1.
struct ParticleConfig {
    enum class EmitterMode { Gravity = 0, Radius = 1 };
    // Free: a live particle stays where it was emitted in the emitter's parent when the emitter
    // moves. Grouped: live particles move with the emitter.
    enum class PositionType { Free, Grouped };

    // An end size or end radius of this value means "the same as the start".
    static constexpr float SAME_AS_START = -1.f;
    // A duration of this value emits until stopped.
    static constexpr float DURATION_INFINITY = -1.f;

    EmitterMode emitterMode = EmitterMode::Gravity;
    PositionType positionType = PositionType::Free;
    float duration = DURATION_INFINITY;
    int totalParticles = 0;
    // Particles per second.
    float emissionRate = 0.f;

    float life = 0.f, lifeVar = 0.f;
    float angle = 0.f, angleVar = 0.f;
    // Where particles appear, relative to the emitter's position.
    Vec2 sourcePosition, sourcePositionVar;

    // Points across; the quad is square.
    float startSize = 0.f, startSizeVar = 0.f;
    float endSize = SAME_AS_START, endSizeVar = 0.f;
    // Degrees, clockwise like node rotation.
    float startSpin = 0.f, startSpinVar = 0.f;
    float endSpin = 0.f, endSpinVar = 0.f;
    Color4F startColor, startColorVar{0.f, 0.f, 0.f, 0.f};
    Color4F endColor, endColorVar{0.f, 0.f, 0.f, 0.f};

    BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    // When set, a particle's RGB is multiplied by its alpha before drawing.
    bool opacityModifyRGB = false;

    // Gravity mode: points per second squared and points per second. Radial acceleration pushes
    // away from the emitter's origin; tangential acceleration turns counter-clockwise around it.
    Vec2 gravity;
    float speed = 0.f, speedVar = 0.f;
    float radialAccel = 0.f, radialAccelVar = 0.f;
    float tangentialAccel = 0.f, tangentialAccelVar = 0.f;

    // Radius mode: a particle circles the source position at a radius that moves linearly from
    // start to end over its life, turning by rotatePerSecond degrees per second (counter-clockwise).
    float startRadius = 0.f, startRadiusVar = 0.f;
    float endRadius = SAME_AS_START, endRadiusVar = 0.f;
    float rotatePerSecond = 0.f, rotatePerSecondVar = 0.f;

    // The particle image named by a description file ("" for none), looked for beside the file and
    // loaded through the texture cache when the system is created; code sets a texture instead.
    std::string textureFile;
};

}  // namespace eng
