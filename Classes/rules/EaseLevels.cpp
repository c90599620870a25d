#include "rules/EaseLevels.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/Ball.h"
#include "board/BoardProtocol.h"
#include "board/HexGrid.h"
#include "engine/base/Clock.h"
#include "engine/store/UserDefault.h"
#include "online/FireBase.h"

namespace puzzle {
namespace {

constexpr double kRestSeconds = 7199.0;
constexpr int kLossesToEase = 5;

std::string key(const char* format, int level) {
    char text[48];
    std::snprintf(text, sizeof text, format, level);
    return text;
}

std::string loseKey(int level) {
    return key("lose_count_lvl_%d", level);
}
std::string easeKey(int level) {
    return key("ease_lvl_%d", level);
}
std::string playedKey(int level) {
    return key("last_played_lvl_%d", level);
}

eng::UserDefault* store() {
    return eng::UserDefault::getInstance();
}

}  // namespace

EaseLevels* EaseLevels::getInstance() {
    static EaseLevels* instance = new EaseLevels();
    return instance;
}

void EaseLevels::MakeEasier(BoardProtocol* board, int level) {
    FireBase::getInstance()->crashlyticsLog("MakeEasier level start");
    UpdateEasierLevel(level);
    const int scale = GetLevelEaseScale(level);
    if (board && scale != 0) {
        const int threshold = static_cast<int>(scale * 0.7);
        for (auto& [row, cells] : board->GetRezedos()) {
            // A copy of the row: recolouring never changes which cells it holds.
            const std::vector<std::pair<int, Ball*>> copy(cells.begin(), cells.end());
            bool allEmpty = true;
            for (const auto& [col, ball] : copy) {
                if (!ball || ball->GetColor() == COLOR_NONE)
                    continue;
                allEmpty = false;
                const int colour = ball->GetColor();
                if (!isPlayableColor(colour) || std::rand() % 30 > threshold)
                    continue;
                for (const auto& [r, c] : HexGrid::ringCells(row, col, 1)) {
                    Ball* neighbour = board->GetRezedoAtIndex(r, c);
                    if (!neighbour || !isPlayableColor(neighbour->GetColor()) ||
                        neighbour->GetColor() == colour)
                        continue;
                    if (std::rand() % 3 < 2) {
                        neighbour->SetColor(colour);
                        neighbour->updateSprite();
                    }
                }
            }
            if (allEmpty)
                break;
        }
    }
    FireBase::getInstance()->crashlyticsLog("MakeEasier level end");
}

void EaseLevels::UpdateEasierLevel(int level) {
    const double now = eng::Clock::nowSeconds();
    const double played = store()->getDoubleForKey(playedKey(level), now);
    const int losses = GetLoseCount(level);
    if (now - played > kRestSeconds && store()->getIntegerForKey(easeKey(level), 0) != 1 &&
        losses > kLossesToEase)
        StoreLevelData(level, 1, losses, now);
}

int EaseLevels::GetLevelEaseScale(int level) const {
    if (store()->getIntegerForKey(easeKey(level), 0) != 1)
        return 0;
    return (GetLoseCount(level) + 1) % 2;
}

void EaseLevels::StoreLevelData(int level, int ease, int loseCount, double time) {
    store()->setDoubleForKey(playedKey(level), time);
    store()->setIntegerForKey(easeKey(level), ease);
    store()->setIntegerForKey(loseKey(level), loseCount);
    store()->flush();
}

void EaseLevels::OnWinLevel(int level) {
    StoreLevelData(level, 0, 0, eng::Clock::nowSeconds());
}

void EaseLevels::OnLoseLevel(int level, EOnGameEndReason /*reason*/) {
    StoreLevelData(level, GetLevelEaseScale(level), GetLoseCount(level) + 1, eng::Clock::nowSeconds());
}

int EaseLevels::GetLoseCount(int level) const {
    return store()->getIntegerForKey(loseKey(level), 0);
}

}  // namespace puzzle
