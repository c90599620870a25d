#pragma once

namespace eng {

// A uniform number in [-1, 1] from the C library's rand(), the particles' only source of
// randomness: seeding rand() makes emission reproducible. Game thread.
float particleRandomMinus1To1();

}  // namespace eng
