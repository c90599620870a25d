/*
 * Turns a named event and its parameters into JSON and hands both to the host over JNI.
 * FirebaseEvent is the common exit: it checks the game mode, adds the shared parameters to the
 * dictionary, converts it and makes the call. The notices from the host instead fill lists in the
 * singleton, and timers on the engine's scheduler do the follow-up work.
 */
#include "online/FireBase.h"

#include <string>

#include "app/JsonConverter.h"
#include "app/JsonNumber.h"
#include "board/LevelCase.h"
#include "board/LevelsFactory.h"
#include "board/SharedMembers.h"
#include "engine/director/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/values/Bool.h"
#include "engine/values/Dictionary.h"
#include "engine/values/String.h"
#include "host/JniCall.h"
#include "qa/NewQaPopup.h"

namespace puzzle {
namespace {

// The four end-of-level names whose events carry no total played time (exact names only).
bool isEndOfLevelName(const std::string& name) {
    // Whole names are compared, so a suffixed one such as "Level_Completed_1" does not match and
    // its event does carry total_time.
    return name == "Level_Exit" || name == "Level_Failed" || name == "Level_Completed" ||
           name == "Level_Replay";
}

}  // namespace

FireBase* FireBase::getInstance() {
    // Created on the first call and never deleted, so the pointer stays valid until the process
    // ends.
    static FireBase* instance = new FireBase();
    return instance;
}

void FireBase::FirebaseEvent(const std::string& name, eng::Dictionary* parameters, int level) {
    SharedMembers* shared = SharedMembers::getInstance();
    // Tested before anything else, so a dropped event neither advances the played time nor changes
    // the caller's dictionary.
    if (shared->gameMode == 2 || shared->gameMode == 3)
        return;
    // The caller's own dictionary is written to, so it holds the common parameters after the call.
    eng::Dictionary* event = parameters ? parameters : eng::Dictionary::create();
    if (!isEndOfLevelName(name)) {
        // Must come before the read below, so that the reported total includes what this call
        // adds.
        shared->AddToTotalPlayedTime();
        event->setObject(eng::String::create(std::to_string(shared->GetTotalPlayedTime())), "total_time");
    }
    event->setObject(JsonNumber::create(LevelsFactory::getInstance()->GetGreatestLevel() + 1), "i_max_level");
    // Outside mode 0 getCurrLevel also returns -1, and that is then what i_level reports.
    if (level == -1)
        level = getCurrLevel(name);
    event->setObject(JsonNumber::create(level), "i_level");
    event->setObject(eng::String::create(LevelCase::getInstance()->getLevelSetId()), "i_level_set");
    event->setObject(eng::String::create(enumToString()), "game_mode");
    event->setObject(eng::Bool::create(NewQaPopup::getInstance()->getCheatsActive()), "i_tester");
    event->setObject(eng::String::create(getAppVersion()), "app_info_version");
    // If the conversion fails, the event still goes out, with an empty JSON object.
    const std::string text = JsonConverter::strFrom(event).value_or("{}");
    host::JniCall::callStaticVoidMethod("plinvaro/zirir/analytics/FireBaseAnalytics", "firebaseEvent",
                                        "(Ljava/lang/String;Ljava/lang/String;)V", name, text);
}

int FireBase::getCurrLevel(const std::string& /*name*/) const {
    if (SharedMembers::getInstance()->gameMode == 0)
        return LevelsFactory::getInstance()->GetCurrentLevel();
    return -1;
}

std::string FireBase::getAppVersion() const {
    return host::JniCall::callStaticStringMethod("plinvaro/zirir/tools/Infoblock", "getCurrentAppVersionName",
                                                 "()Ljava/lang/String;");
}

void FireBase::crashlyticsLog(const std::string& line) {
    host::JniCall::callStaticVoidMethod("plinvaro/zirir/main/PlinvaroOriginal", "crashlyticsLog",
                                        "(Ljava/lang/String;)V", line);
}

std::string FireBase::getGameModeName(int mode) {
    // Mode 3 falls to the default here, and the names differ from those of enumToString
    // ("PuzzleMode" against "Puzzle"), so the two are not interchangeable.
    switch (mode) {
        case 0:
            return "PuzzleMode";
        case 1:
            return "ArcadeMode";
        case 2:
            return "Challenge";
        case 4:
            return "ClassicMode";
        default:
            return "UndefinedGameMode";
    }
}

std::string FireBase::enumToString() const {
    switch (SharedMembers::getInstance()->gameMode) {
        case 0:
            return "Puzzle";
        case 1:
            return "Arcade";
        case 2:
            return "Challenge";
        case 3:
            return "ZavaviRira";
        case 4:
            return "Classic";
        default:
            return "UndefinedGameMode";
    }
}

int FireBase::getHeartsCount() const {
    SharedMembers* shared = SharedMembers::getInstance();
    return shared->gameMode == 2 ? shared->GetEnergyCountOfRevovoRazuv() : 0;
}

void FireBase::onIdentifiedApps(const std::vector<std::string>& apps) {
    // Appends to earlier notices and keeps duplicates. An empty list changes neither the names nor
    // the flag.
    identifiedApps_.insert(identifiedApps_.end(), apps.begin(), apps.end());
    if (!apps.empty())
        identifiedAppsFound_ = true;
    // One 10 s timer whose only work is to remove itself.
    eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
    // The key and target given to unschedule must be the ones used to schedule, or the timer would
    // not be found.
    scheduler->schedule([scheduler, this](float) { scheduler->unschedule("IdentifyAppsSchedualer", this); },
                        this, 0.f, 0, 10.f, false, "IdentifyAppsSchedualer");
}

void FireBase::onReturnedDay(int day) {
    // The timer empties the whole list on each tick, so a day added 0.4 s after one tick is gone
    // about 0.6 s later; readers must look before then.
    returnedDays_.push_back(day);
    // Scheduling again only keeps the running timer.
    eng::Director::getInstance()->getScheduler()->schedule([this](float) { returnedDays_.clear(); }, this,
                                                           1.f, eng::Scheduler::REPEAT_FOREVER, 0.f, false,
                                                           "CheckEventAnswer");
}

}  // namespace puzzle
