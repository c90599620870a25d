#pragma once

#include "engine/actions/ActionEase.h"

namespace eng {

// An ease on one curve; use the names below: EaseSineOut::create(MoveBy::create(0.3f, {0, 40})),
// EaseIn::create(action, 3.f). The Power and Elastic eases take their rate or period (default 2
// and 0.3); the others take none. create() returns an autoreleased ease, or null (logged) for a
// null action.
template <EaseCurve Curve>
class Ease final : public ActionEase {
public:
    static Ease* create(ActionInterval* action) requires(!easeTakesParam(Curve)) { return make(action, 0.f); }
    static Ease* create(ActionInterval* action,
                        float param = easeDefaultParam(Curve)) requires(easeTakesParam(Curve)) {
        return make(action, param);
    }

    Ease* clone() const override { return make(inner_->clone(), getParam()); }
    // The reversed inner action on the reversed curve; null (logged) when the inner action has no
    // reverse.
    ActionInterval* reverse() const override {
        ActionInterval* back = inner_->reverse();
        if (!checkInner(back))
            return nullptr;
        return Ease<reversedCurve(Curve)>::make(back, getParam());
    }

private:
    template <EaseCurve>
    friend class Ease;

    Ease(ActionInterval* action, float param) : ActionEase(action, Curve, param) {}
    static Ease* make(ActionInterval* action, float param) {
        return checkInner(action) ? autoreleased(new Ease(action, param)) : nullptr;
    }
};

using EaseIn = Ease<EaseCurve::PowerIn>;
using EaseOut = Ease<EaseCurve::PowerOut>;
using EaseInOut = Ease<EaseCurve::PowerInOut>;
using EaseSineIn = Ease<EaseCurve::SineIn>;
using EaseSineOut = Ease<EaseCurve::SineOut>;
using EaseSineInOut = Ease<EaseCurve::SineInOut>;
using EaseBackIn = Ease<EaseCurve::BackIn>;
using EaseBackOut = Ease<EaseCurve::BackOut>;
using EaseBackInOut = Ease<EaseCurve::BackInOut>;
using EaseExponentialIn = Ease<EaseCurve::ExponentialIn>;
using EaseExponentialOut = Ease<EaseCurve::ExponentialOut>;
using EaseExponentialInOut = Ease<EaseCurve::ExponentialInOut>;
using EaseElasticIn = Ease<EaseCurve::ElasticIn>;
using EaseElasticOut = Ease<EaseCurve::ElasticOut>;
using EaseElasticInOut = Ease<EaseCurve::ElasticInOut>;
using EaseBounceIn = Ease<EaseCurve::BounceIn>;
using EaseBounceOut = Ease<EaseCurve::BounceOut>;
using EaseBounceInOut = Ease<EaseCurve::BounceInOut>;

}  // namespace eng
