#pragma once

#include "engine/actions/Action.h"

namespace eng {

// Flips the target's visibility.
class ToggleVisibility : public ActionInstant {
public:
    // Autoreleased.
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override;
    // A toggle is its own reverse.
    ToggleVisibility* reverse() const override;
    void update(float t) override;

private:
    ToggleVisibility() = default;
};

}  // namespace eng
