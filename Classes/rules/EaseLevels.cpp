/*
 * Hands out one shared object whose easing call changes nothing.
 */
#include "rules/EaseLevels.h"

namespace puzzle {

EaseLevels* EaseLevels::getInstance() {
    static EaseLevels instance;
    return &instance;
}

void EaseLevels::MakeEasier(BoardProtocol* /*board*/, int /*level*/) {}

}  // namespace puzzle
