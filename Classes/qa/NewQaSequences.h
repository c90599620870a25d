#pragma once

#include <array>

// The QA console's activation sequences, set at configure time (CMake cache settings
// QA_PRESS_SEQUENCE and QA_KEY_SEQUENCE) and compiled into one source. They are never written to
// a text or a log.
namespace qa {

// Eight settings-popup reports: 0 the music switch, 1 the sound switch.
extern const std::array<int, 8> kPressSequence;
// Four released key codes (engine key codes).
extern const std::array<int, 4> kKeySequence;

}  // namespace qa
