#pragma once

#include "engine/actions/Action.h"

namespace eng {

// Makes the target visible.
class Show : public ActionInstant {
public:
    // Autoreleased.
    static Show* create();
    Show* clone() const override;
    // A Hide.
    ActionInstant* reverse() const override;
    void update(float t) override;

private:
    Show() = default;
};

}  // namespace eng
