#pragma once

#include <memory>

#include "boosts/BoostHelper.h"
#include "boosts/NewBoost.h"

// One boost kind as the boost manager keeps it: its counts and its look; it owns both.
struct BoostProperties {
    NewBoost boost;
    std::unique_ptr<BoostHelper> helper;
};
