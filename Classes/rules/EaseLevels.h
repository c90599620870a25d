#pragma once

namespace puzzle {

class BoardProtocol;

// The older per-level easing: recolours some neighbours of coloured bubbles on levels marked for
// easing. Until its rules exist no level is marked, so a board is left as built.
//
// Stateless singleton made on first use. Game thread only.
class EaseLevels {
public:
    static EaseLevels* getInstance();

    // Eases `board` when level `level` is marked for easing; here it leaves every board as it is.
    void MakeEasier(BoardProtocol* board, int level);

private:
    EaseLevels() = default;
};

}  // namespace puzzle
