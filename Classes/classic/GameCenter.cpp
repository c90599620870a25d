/*
 * Passes leaderboard requests to static methods of one host class through JNI. Two helpers fix the
 * two call shapes, one int or no argument; neither returns anything, so callers get no sign of
 * success or failure.
 */
#include "classic/GameCenter.h"

#include "host/JniCall.h"

namespace classic {
namespace {

const char* const kGameServices = "plinvaro/zirir/outsource/gamecenter/GameCenter";

void submit(const char* method, int score) {
    // The signature must match both the argument and the host method: one int in, void out.
    host::JniCall::callStaticVoidMethod(kGameServices, method, "(I)V", score);
}

void show(const char* method) {
    host::JniCall::callStaticVoidMethod(kGameServices, method, "()V");
}

}  // namespace

void GameCenter::reportScorePuzzle(int score) {
    submit("submitScorePuzzle", score);
}

void GameCenter::ShowPuzzleLeaderBoards() {
    show("showPuzzleLeaderBoard");
}

void GameCenter::reportScoreClassic(int score) {
    submit("submitScoreClassic", score);
}

void GameCenter::ShowClassicLeaderBoards() {
    show("showClassicLeaderBoard");
}

void GameCenter::reportScoreLevels(int score) {
    submit("submitScoreLevels", score);
}

void GameCenter::ShowLevelsLeaderBoards() {
    show("showLevelsLeaderBoard");
}

}  // namespace classic
