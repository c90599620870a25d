#pragma once

#include <cstdint>

namespace classic {

// The host's identifier of one achievement, 0 to 46.
using EAchievementType = int32_t;

}  // namespace classic
