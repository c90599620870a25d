#pragma once

#include <cstdint>
#include <string>

// One out-of-moves offer: its coin price as decimal text (the wallet reads it as an integer when
// the offer is bought), the extra shots, fireballs and bombs it gives for this level, the popup
// panel that shows it (1..3) and its texts. A plain copyable record.
struct OutOfMovesPackage {
    std::string price;
    int32_t shots = 0;
    int32_t fireballs = 0;
    int32_t bombs = 0;
    int32_t panelKind = 1;
    std::string title;
    std::string line1;
    std::string line2;
    std::string amount1;
    std::string amount2;
};
