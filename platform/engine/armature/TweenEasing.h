#pragma once

namespace eng {

// The curves between key frames, by the tween code stored in each key frame. Families come in
// threes, "in" (slow start), "out" (slow end) and "in-out":
//
//   0 linear
//   1-3 sine, 4-6 quadratic, 7-9 cubic, 10-12 quartic, 13-15 quintic, 16-18 exponential,
//   19-21 circular, 22-24 elastic, 25-27 back (overshoots), 28-30 bounce
//
// so 5 is quadratic out, 7 cubic in, 8 cubic out, 19 circular in and 26 back out. Any other code
// plays as linear. Sine, exponential, elastic (period 0.3), back and bounce are the action eases'
// curves; the polynomial and circular "out" curves mirror their "in" curve (quadratic out is
// 1 - (1 - t)^2). Stateless; any thread.
class TweenEasing {
public:
    static constexpr int LINEAR = 0;
    static constexpr int LAST_CODE = 30;

    // The eased progress for progress `t` (held to 0..1): 0 at 0 and 1 at 1, and in between
    // possibly outside 0..1 for elastic and back curves.
    static float apply(int code, float t);
    static bool isKnown(int code) { return code >= LINEAR && code <= LAST_CODE; }
};

}  // namespace eng
