#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

namespace eng {

// The easing curves. They come in families of three, In, Out and InOut in that order (the
// reverse mapping relies on it). Every curve gives exactly 0 at 0 and 1 at 1; Back and Elastic
// leave [0, 1] in between, and the tweens follow (opacity and colour are held to 0..255).
enum class EaseCurve {
    // t^rate, t^(1/rate), and t^rate mirrored about the middle.
    PowerIn,
    PowerOut,
    PowerInOut,
    SineIn,
    SineOut,
    SineInOut,
    // Overshoot 1.70158 (in-out: times 1.525).
    BackIn,
    BackOut,
    BackInOut,
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
    // The parameter is the period of the wave.
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
};

// The curve a reversed ease uses: In and Out swap, InOut stays. For every family but Power the
// result mirrors the original in time exactly; PowerIn(rate) reverses to PowerOut(rate).
constexpr EaseCurve reversedCurve(EaseCurve curve) {
    const int index = static_cast<int>(curve);
    switch (index % 3) {
        case 0:
            return static_cast<EaseCurve>(index + 1);
        case 1:
            return static_cast<EaseCurve>(index - 1);
        default:
            return curve;
    }
}

// The rate of the Power curves and the period of the Elastic ones; the others take none.
constexpr bool easeTakesParam(EaseCurve curve) {
    return curve <= EaseCurve::PowerInOut ||
           (curve >= EaseCurve::ElasticIn && curve <= EaseCurve::ElasticInOut);
}
constexpr float easeDefaultParam(EaseCurve curve) {
    return curve <= EaseCurve::PowerInOut ? 2.f : 0.3f;
}

// Runs an interval action with its progress bent by a curve: the inner action gets the eased
// progress, on the same target and with the same duration. Wrap tweens (moves, scales, fades):
// a Sequence or Repeat inside a Back or Elastic ease ends its children early when the curve
// overshoots 1. Retains the inner action. The named eases are in Ease.h.
class ActionEase : public ActionInterval {
public:
    ActionInterval* getInnerAction() const { return inner_.get(); }
    EaseCurve getCurve() const { return curve_; }
    float getParam() const { return param_; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    // `t` (0..1) on the curve; param as above (a rate or period of 0 or less uses the default).
    static float ease(EaseCurve curve, float t, float param);

protected:
    ActionEase(ActionInterval* inner, EaseCurve curve, float param);
    // False (logged) for a null inner action.
    static bool checkInner(const ActionInterval* inner);

    RefPtr<ActionInterval> inner_;

private:
    EaseCurve curve_;
    float param_;
};

}  // namespace eng
