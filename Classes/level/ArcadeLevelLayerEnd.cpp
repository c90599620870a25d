#include "app/SceneLayer.h"
#include "board/LevelInitializer.h"
#include "board/LevelsFactory.h"
#include "board/SharedMembers.h"
#include "engine/base/Log.h"
#include "level/ArcadeLevelLayer.h"
#include "rules/ArcadeRezedosMode.h"

namespace puzzle {

ArcadeLevelLayer* ArcadeLevelLayer::getRunningScene() {
    return SceneLayer::runningAs<ArcadeLevelLayer>();
}

void ArcadeLevelLayer::OnGameEnd(bool won, EOnGameEndReason reason) {
    SharedMembers* m = SharedMembers::getInstance();
    if (m->gameEndHandled)
        return;
    m->gameEndHandled = true;
    ENG_LOGI("level", "level %d ended: %s, reason %d, score %d", getCurrentLevelFromFactory(),
             won ? "won" : "lost", static_cast<int>(reason), totalScore_);
}

void ArcadeLevelLayer::RunWinAnimations(std::function<void()> done) {
    if (done)
        done();
}

void ArcadeLevelLayer::OnGameOverAnimEnd() {
    openGameEndPopup();
}

void ArcadeLevelLayer::openGameEndPopup() {
    gameEndPopup(0);
}

void ArcadeLevelLayer::gameEndPopup(float /*unused*/) {
    ENG_LOGW("level", "the level's end popup is not built yet: nothing shown");
}

void ArcadeLevelLayer::AddMovesOrTime(int moves, int seconds, bool /*unused*/) {
    if (!arcadeMode_ || !level_)
        return;
    if (level_->limitKind == 1)
        arcadeMode_->SetCurrentTime(level_->timeLimit - seconds);
    else
        arcadeMode_->SetCurrentMoves(arcadeMode_->GetCurrentMoves() + moves);
    arcadeMode_->SetIfTouched(false);
}

void ArcadeLevelLayer::NextLevelClicked(eng::Ref* /*sender*/, TouchType type) {
    if (type == TouchType::ENDED)
        ENG_LOGW("level", "next level: not built yet");
}

void ArcadeLevelLayer::ReplayLevelClicked(eng::Ref* /*sender*/, TouchType type) {
    if (type == TouchType::ENDED)
        newGameButtonClicked(nullptr, 0);
}

void ArcadeLevelLayer::XButtonClicked(eng::Ref* /*sender*/, TouchType type) {
    if (type == TouchType::ENDED)
        PopToLevelsMap(false);
}

void ArcadeLevelLayer::ShowVideoClicked(eng::Ref* /*sender*/, TouchType type) {
    if (type == TouchType::ENDED)
        ENG_LOGW("level", "the out-of-moves video is not built yet");
}

void ArcadeLevelLayer::PopToLevelsMap(bool /*unused*/) {
    ENG_LOGW("level", "the way back to the map is not built yet");
}

}  // namespace puzzle
