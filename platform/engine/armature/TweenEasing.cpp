#include "engine/armature/TweenEasing.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/ActionEase.h"

namespace eng {
namespace {

// Families in code order, three codes each (in, out, in-out).
enum class Family { Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Elastic, Back, Bounce };

// The slow-start curve of the families the action eases lack: polynomials and the circle.
float ownIn(Family family, float t) {
    switch (family) {
        case Family::Circ:
            return 1.f - std::sqrt(std::max(0.f, 1.f - t * t));
        default:
            return std::pow(
                t, static_cast<float>(static_cast<int>(family) - static_cast<int>(Family::Quad) + 2));
    }
}

// Out and in-out mirror the in curve.
float ownCurve(Family family, int variant, float t) {
    switch (variant) {
        case 0:
            return ownIn(family, t);
        case 1:
            return 1.f - ownIn(family, 1.f - t);
        default:
            return t < 0.5f ? ownIn(family, 2.f * t) / 2.f : 1.f - ownIn(family, 2.f - 2.f * t) / 2.f;
    }
}

// The action eases' In of a family; Out and InOut follow it in EaseCurve.
EaseCurve actionCurveIn(Family family) {
    switch (family) {
        case Family::Sine:
            return EaseCurve::SineIn;
        case Family::Expo:
            return EaseCurve::ExponentialIn;
        case Family::Elastic:
            return EaseCurve::ElasticIn;
        case Family::Back:
            return EaseCurve::BackIn;
        default:
            return EaseCurve::BounceIn;
    }
}

}  // namespace

float TweenEasing::apply(int code, float t) {
    t = std::clamp(t, 0.f, 1.f);
    if (!isKnown(code) || code == LINEAR || t == 0.f || t == 1.f)
        return t;
    const auto family = static_cast<Family>((code - 1) / 3);
    const int variant = (code - 1) % 3;
    if (family >= Family::Quad && family <= Family::Circ && family != Family::Expo)
        return ownCurve(family, variant, t);
    const auto curve = static_cast<EaseCurve>(static_cast<int>(actionCurveIn(family)) + variant);
    return ActionEase::ease(curve, t, easeDefaultParam(curve));
}

}  // namespace eng
