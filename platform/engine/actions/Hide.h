#pragma once

#include "engine/actions/Action.h"

namespace eng {

// Makes the target invisible.
class Hide : public ActionInstant {
public:
    // Autoreleased.
    static Hide* create();
    Hide* clone() const override;
    // A Show.
    ActionInstant* reverse() const override;
    void update(float t) override;

private:
    Hide() = default;
};

}  // namespace eng
