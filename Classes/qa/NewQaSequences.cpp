/*
 * Fills the two activation sequences from lists supplied as compile-time macros.
 */
#include "qa/NewQaSequences.h"

namespace qa {

const std::array<int, 8> kPressSequence = {QA_PRESS_SEQUENCE_LIST};
const std::array<int, 4> kKeySequence = {QA_KEY_SEQUENCE_LIST};

}  // namespace qa
