// Monetizing: the video rewards that the level scene, the map and the boosts deliver.
#include "app/LogManager.h"
#include "app/SharedMethods.h"
#include "economy/Monetizing.h"
#include "engine/base/Log.h"
#include "level/ArcadeLevelLayer.h"
#include "map/LevelsMapLayer.h"

void Monetizing::givePresentForFree() {
    ENG_LOGE("economy", "the free present's 3 moves are not given yet");
}

void Monetizing::removePresent(eng::Node* level) {
    ExterminatePresent(level);
    presentGiven_ = true;
}

void Monetizing::countWatchedVideoForSegment() {
    ENG_LOGW("economy", "the segmentation's watched-video counter is not kept yet");
}

void Monetizing::levelEndStepAfterVideo(puzzle::ArcadeLevelLayer* /*level*/, bool won) {
    ENG_LOGE("economy", "the end popup's %s step after the video is not taken yet", won ? "next" : "replay");
}

void Monetizing::addMovesOrTime(puzzle::ArcadeLevelLayer* /*level*/, int moves, int seconds) {
    ENG_LOGE("economy", "the video's %d moves or %d seconds are not given yet", moves, seconds);
}

void Monetizing::paywallVideoWatched(bool /*inLevel*/) {
    ENG_LOGE("economy", "the paywall video's reward is not paid yet");
}

void Monetizing::outOfMovesVideoWatched(puzzle::ArcadeLevelLayer* /*level*/, bool offerVideo) {
    ENG_LOGE("economy", "the %s out-of-moves video's reward is not given yet",
             offerVideo ? "offer's" : "plain");
}

void Monetizing::fireballAtStartWatched(puzzle::LevelsMapLayer* /*map*/) {
    ENG_LOGE("economy", "the fireball at level start is not given yet");
}
