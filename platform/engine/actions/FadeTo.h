#pragma once

#include <cstdint>

#include "engine/actions/Action.h"

namespace eng {

// Changes the target's own opacity (0..255) from its value at start to the given one.
class FadeTo : public ActionInterval {
public:
    // Autoreleased; duration in seconds.
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float duration, uint8_t opacity);

private:
    uint8_t from_ = 0;
    uint8_t to_;
};

}  // namespace eng
