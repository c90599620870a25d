/*
 * Bends the linear progress of an inner interval action through an easing curve. The wrapper
 * copies the inner action's duration and keeps the time itself: each of its steps reaches
 * update(), which maps the progress and calls the inner update() directly, so the inner step() is
 * not used and the inner elapsed time does not advance. Starting and stopping are passed on to the
 * inner action.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>
#include <numbers>

#include "engine/base/Log.h"

namespace eng {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;

// Four parabolas that meet at height 1. As 7.5625 is 2.75 squared, the first gives k * t * t = 1
// at t = 1/2.75; the next, centred on 1.5/2.75, dips to 0.75 and is back at 1 by 2/2.75.
float bounceOut(float t) {
    constexpr float k = 7.5625f;
    if (t < 1.f / 2.75f)
        return k * t * t;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

float bounceIn(float t) {
    return 1.f - bounceOut(1.f - t);
}

// The damped wave of the elastic curves at u (0 at the end of the "in" curve).
float elasticWave(float u, float period) {
    // The quarter-period shift makes the sine -1 at u = 0, so the in curve, which negates the
    // wave, arrives at 1, and the out curve, 1 plus the wave, leaves from 0.
    const float shift = period / 4.f;
    return std::pow(2.f, -10.f * std::fabs(u)) * std::sin((u - shift) * 2.f * kPi / period);
}

// Negative until t passes s / (s + 1), about 0.63 for s = 1.70158, which gives the pull back
// before the move.
float backIn(float t, float s) {
    return t * t * ((s + 1.f) * t - s);
}

}  // namespace

ActionEase::ActionEase(ActionInterval* inner, EaseCurve curve, float param)
    : inner_(inner), curve_(curve), param_(param) {
    // Written as a negation so that a NaN parameter also falls back to the default.
    if (easeTakesParam(curve) && !(param > 0.f)) {
        ENG_LOGW("actions", "ease: parameter %g is not positive; using the default",
                 static_cast<double>(param));
        param_ = easeDefaultParam(curve);
    }
    initWithDuration(inner->getDuration());
}

bool ActionEase::checkInner(const ActionInterval* inner) {
    if (!inner)
        ENG_LOGW("actions", "ease: null action");
    return inner != nullptr;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    inner_->update(ease(curve_, t, param_));
}

float ActionEase::ease(EaseCurve curve, float t, float param) {
    // Pins the ends, which some formulas miss: ExponentialIn would give 2^-10, not 0, at t = 0.
    if (t <= 0.f)
        return 0.f;
    if (t >= 1.f)
        return 1.f;
    if (easeTakesParam(curve) && !(param > 0.f))
        param = easeDefaultParam(curve);
    switch (curve) {
        case EaseCurve::PowerIn:
            return std::pow(t, param);
        case EaseCurve::PowerOut:
            return std::pow(t, 1.f / param);
        case EaseCurve::PowerInOut:
            t *= 2.f;
            // With rate 2, t = 0.25 doubles to 0.5 and gives 0.125; t = 0.75 doubles to 1.5 and
            // gives 0.875.
            return t < 1.f ? 0.5f * std::pow(t, param) : 1.f - 0.5f * std::pow(2.f - t, param);
        case EaseCurve::SineIn:
            return 1.f - std::cos(t * kPi / 2.f);
        case EaseCurve::SineOut:
            return std::sin(t * kPi / 2.f);
        case EaseCurve::SineInOut:
            return 0.5f * (1.f - std::cos(t * kPi));
        case EaseCurve::BackIn:
            return backIn(t, kBackOvershoot);
        case EaseCurve::BackOut:
            return 1.f - backIn(1.f - t, kBackOvershoot);
        case EaseCurve::BackInOut: {
            const float s = kBackOvershoot * 1.525f;
            return t < 0.5f ? 0.5f * backIn(2.f * t, s) : 1.f - 0.5f * backIn(2.f - 2.f * t, s);
        }
        case EaseCurve::ExponentialIn:
            return std::pow(2.f, 10.f * (t - 1.f));
        case EaseCurve::ExponentialOut:
            return 1.f - std::pow(2.f, -10.f * t);
        case EaseCurve::ExponentialInOut:
            return t < 0.5f ? 0.5f * std::pow(2.f, 10.f * (2.f * t - 1.f))
                            : 1.f - 0.5f * std::pow(2.f, -10.f * (2.f * t - 1.f));
        case EaseCurve::ElasticIn:
            return -elasticWave(t - 1.f, param);
        case EaseCurve::ElasticOut:
            return 1.f + elasticWave(t, param);
        case EaseCurve::ElasticInOut:
            return t < 0.5f ? -0.5f * elasticWave(2.f * t - 1.f, param)
                            : 1.f + 0.5f * elasticWave(2.f * t - 1.f, param);
        case EaseCurve::BounceIn:
            return bounceIn(t);
        case EaseCurve::BounceOut:
            return bounceOut(t);
        case EaseCurve::BounceInOut:
            return t < 0.5f ? 0.5f * bounceIn(2.f * t) : 0.5f + 0.5f * bounceOut(2.f * t - 1.f);
    }
    return t;
}

}  // namespace eng
