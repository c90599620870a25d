/*
 * Gathers the weekly event rules, their hearts and a set of scene helpers as functions over the
 * shared members and the settings store. Event code turns the clock into a week index and a
 * position within that week, and works out windows, resets and notices from these two. The ifInit
 * checks only answer whether a reset is due; the matching initialize method carries it out and
 * stores when the next may come. The last heart's time is held both in the members and in the
 * store, so a countdown can resume from the stored value.
 */
#include "app/SharedMethods.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/HostInterface.h"
#include "app/LogManager.h"
#include "app/SceneLayer.h"
#include "app/WelcomeScreen.h"
#include "board/FBUserDefault.h"
#include "board/LevelCase.h"
#include "board/LevelInitializer.h"
#include "board/LevelsFactory.h"
#include "board/SharedMembers.h"
#include "economy/Wallet.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/store/UserDefault.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/Widget.h"
#include "map/LevelsMapLayer.h"
#include "online/ZintrelClient.h"

namespace {

constexpr int64_t kAnchor = SharedMethods::CHALLENGE_WEEK_ANCHOR;
constexpr int64_t kWeek = SharedMethods::CHALLENGE_WEEK_SECONDS;
// Zavavi Rira's weeks are counted from its own anchor, 96 hours after the first one.
constexpr int64_t kZavaviRiraAnchor = kAnchor + 345600;

// Week positions of the windows, in seconds from the week's anchor.
constexpr int64_t kRevovoRazuvEnd = 216000;
// Position 345600 is the event's own anchor. The window measured from the shared anchor opens one
// second after it.
constexpr int64_t kZavaviRiraStart = 345601;
// This is 345600 + 129600, so the window ends at the same second whichever anchor it is measured
// from.
constexpr int64_t kZavaviRiraEnd = 475200;
// The length of Zavavi Rira's window measured from its own anchor (its first second included).
constexpr int64_t kZavaviRiraLength = 129600;
// Revovo Razuv's notice comes 24 hours before its window ends, Zavavi Rira's 600 s into its window.
constexpr int64_t kRevovoRazuvNotice = 129600;
constexpr int64_t kZavaviRiraNotice = 600;
constexpr int kNoticeWeeks = 8;
// Players up to this level get no event notices.
constexpr int kNoticeMinLevelExclusive = 4;
// Players below this level are not offered Revovo Razuv, so its state is not reset for them.
constexpr int kEventMinGreatestLevel = 5;

constexpr int kRevovoRazuvLevels = 15;
constexpr int kRevovoRazuvLevelsPerMedal = 5;
constexpr int kZavaviRiraLevels = 10;

// 30 minutes make 1800 s; the countdown and the test for an earned heart share this length.
constexpr int kSecondsPerHeart = TIME_FOR_ENERGY * 60;
// While hearts are refilling, the refill time is written back every 30 s.
constexpr int kEnergyStoreStep = 30;

constexpr size_t kTagNameLength = 15;
// Nine digits stay below 1,000,000,000, so a piece fits a 32-bit int without overflow.
constexpr size_t kTagPieceDigits = 9;
constexpr int kTagModulus = 32767;

constexpr int kReceivedItemPanels = 5;

eng::UserDefault* store() {
    return eng::UserDefault::getInstance();
}
int64_t now() {
    return static_cast<int64_t>(eng::Clock::now());
}

// Division and remainder rounded towards minus infinity, so times before an anchor still fall in
// a week of their own with a position in 0..kWeek - 1.
int64_t floorDiv(int64_t a, int64_t b) {
    // C++ division cuts towards zero, so 1 is taken off when there is a remainder and the signs
    // differ. One second before an anchor, -1 / 604800 is 0 and becomes week -1.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
int64_t floorMod(int64_t a, int64_t b) {
    // Built on floorDiv() so that index and position agree: for -1 this is -1 + 604800 = 604799,
    // the last second of week -1.
    return a - floorDiv(a, b) * b;
}

int64_t weekPosition(int64_t time) {
    return floorMod(time - kAnchor, kWeek);
}
int64_t weekIndex(int64_t time) {
    return floorDiv(time - kAnchor, kWeek);
}
int64_t zavaviRiraWeekPosition(int64_t time) {
    return floorMod(time - kZavaviRiraAnchor, kWeek);
}
int64_t zavaviRiraWeekIndex(int64_t time) {
    return floorDiv(time - kZavaviRiraAnchor, kWeek);
}

bool revovoRazuvOpen(int64_t time) {
    // The end is inclusive: position 216000 is still open and 216001 is closed. No lower test is
    // needed, as a position is never negative.
    return weekPosition(time) <= kRevovoRazuvEnd;
}
bool zavaviRiraOpen(int64_t time) {
    const int64_t position = weekPosition(time);
    return position >= kZavaviRiraStart && position <= kZavaviRiraEnd;
}

// The first notice time and the 7 that follow it a week apart.
std::vector<int64_t> weeklyNotices(int64_t first) {
    std::vector<int64_t> notices;
    notices.reserve(kNoticeWeeks);
    for (int i = 0; i < kNoticeWeeks; ++i) notices.push_back(first + i * kWeek);
    return notices;
}

bool noticesWanted() {
    // This goes by the current level, while the reset checks go by the greatest level reached.
    return puzzle::LevelsFactory::getInstance()->GetCurrentLevel() > kNoticeMinLevelExclusive;
}

// The flags both weekly resets clear or set.
void resetCommonEventFlags() {
    eng::UserDefault* settings = store();
    settings->setBoolForKey("christ_mode_open_level_popup", false);
    settings->setBoolForKey("first_time_christ_mode", true);
    settings->setBoolForKey("surprise_clicked", false);
    puzzle::SharedMembers::getInstance()->SetSeriesNumberOfRevovoRazuv(0);
}

// Stores `time` as the time of the last heart, both in the members and under the settings key.
void restartEnergyAt(int64_t time) {
    store()->setIntegerForKey("energy_time_counter", static_cast<int>(time));
    store()->flush();
    // The member is set along with the key, because the timer reads the store only while the
    // member is 0.
    puzzle::SharedMembers::getInstance()->SetLastEnergyTime(time);
}

// A decimal int at the start of `text` as atoi reads it: an optional minus sign, then digits up
// to the first other character; 0 when there are none. `text` holds at most 9 digits.
int readTagPiece(const std::string& text) {
    // A minus sign counts only in first place. In "-61-48" the second one ends the number, which
    // gives -61.
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        ++i;
    int value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
    return negative ? -value : value;
}

}  // namespace

// --- Weekly event clock ------------------------------------------------------------------------

ChallengeType SharedMethods::getNameOfCurrentChallenge() {
    const int64_t time = now();
    // The windows do not overlap (one ends at 216000, the other starts at 345601), so the order of
    // the tests does not matter. A position between them, such as 300000, gives CHALLENGE_NONE.
    if (revovoRazuvOpen(time))
        return CHALLENGE_REVOVO_RAZUV;
    if (zavaviRiraOpen(time))
        return CHALLENGE_ZAVAVI_RIRA;
    return CHALLENGE_NONE;
}

int64_t SharedMethods::getTimeLimitForChallenge(ChallengeType type) {
    const int64_t time = now();
    const int64_t position = weekPosition(time);
    if (type == CHALLENGE_REVOVO_RAZUV && revovoRazuvOpen(time))
        return time + kRevovoRazuvEnd - position;
    if (type == CHALLENGE_ZAVAVI_RIRA && zavaviRiraOpen(time))
        return time + kZavaviRiraEnd - position;
    return CHALLENGE_CLOSED_TIME_LIMIT;
}

bool SharedMethods::ifInitRevovoRazuvParam() {
    const int next = store()->getIntegerForKey("next_time_init_of_challenge", 0);
    // 0 stands for never reset and is answered before the level and window tests, so a new
    // player's state is set up at any time.
    if (next == 0)
        return true;
    const int64_t time = now();
    if (puzzle::LevelsFactory::getInstance()->GetGreatestLevel() < kEventMinGreatestLevel ||
        !revovoRazuvOpen(time))
        return false;
    // The stored time is the start of a later week, so after a reset this stays false for the rest
    // of the current one.
    return time >= next;
}

bool SharedMethods::ifInitZavaviRiraParam() {
    const int next = store()->getIntegerForKey("next_time_init_of_zavaviRira", 0);
    if (next == 0)
        return true;
    const int64_t time = now();
    // Measured from Zavavi Rira's own anchor, whose first second counts as open here.
    const bool open = time >= kZavaviRiraAnchor && zavaviRiraWeekPosition(time) <= kZavaviRiraLength;
    if (puzzle::LevelsFactory::getInstance()->GetGreatestLevel() < kEventMinGreatestLevel || !open)
        return false;
    return time >= next;
}

void SharedMethods::initializeRevovoRazuvUserDefault() {
    // Rounds up to the start of the next week. In week 2 this is 1515189600 + 3 * 604800 =
    // 1517004000. Another call in the same week stores the same time, so repeating it does not
    // push the next reset back.
    const int64_t next = kAnchor + (weekIndex(now()) + 1) * kWeek;
    eng::UserDefault* settings = store();
    settings->setIntegerForKey("next_time_init_of_challenge", static_cast<int>(next));
    settings->setBoolForKey("challenge_show_animation", false);
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    members->SetCurMedalOfRevovoRazuv(0);
    members->SetCurLevelOfRevovoRazuv(0);
    resetCommonEventFlags();
    settings->flush();
}

void SharedMethods::initializeZavaviRiraUserDefault() {
    // Counted from this event's own anchor, so the week changes when its window opens rather than
    // with the shared week.
    const int64_t next = kZavaviRiraAnchor + (zavaviRiraWeekIndex(now()) + 1) * kWeek;
    eng::UserDefault* settings = store();
    settings->setIntegerForKey("next_time_init_of_zavaviRira", static_cast<int>(next));
    settings->setBoolForKey("zavavi_rira_show_animation", false);
    puzzle::SharedMembers::getInstance()->SetCurLevelOfZavaviRira(0);
    resetCommonEventFlags();
    settings->flush();
}

int SharedMethods::GetRevovoRazuvLevel() {
    const puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    // Medal and level are both 0-based here: medal 2 and level 3 give 2 * 5 + 3 + 1 = 14. The cap
    // below matters once the third medal is stored, where medal 3 and level 0 would give 16.
    const int level = members->GetCurMedalOfRevovoRazuv() * kRevovoRazuvLevelsPerMedal +
                      members->GetCurLevelOfRevovoRazuv() + 1;
    return std::min(level, kRevovoRazuvLevels);
}

std::vector<int64_t> SharedMethods::getDateOfNotificationForRevovoRazuv() {
    if (!noticesWanted())
        return {};
    const int64_t time = now();
    int64_t first = kAnchor + weekIndex(time) * kWeek + kRevovoRazuvNotice;
    // Moves on only when this week's notice has passed. At position 129600 exactly the first
    // notice is now; one second later it is next week's.
    if (weekPosition(time) > kRevovoRazuvNotice)
        first += kWeek;
    return weeklyNotices(first);
}

std::vector<int64_t> SharedMethods::getDateOfNotificationsForZavaviRira() {
    if (!noticesWanted())
        return {};
    const int64_t time = now();
    // Index and position both come from the event's own anchor, so 600 s is counted from there.
    // Mixing in weekIndex() would shift the notice by the 96 hours between the anchors.
    int64_t first = kZavaviRiraAnchor + zavaviRiraWeekIndex(time) * kWeek + kZavaviRiraNotice;
    if (zavaviRiraWeekPosition(time) > kZavaviRiraNotice)
        first += kWeek;
    return weeklyNotices(first);
}

// --- Hearts ------------------------------------------------------------------------------------

std::string SharedMethods::getChallengeEnergyTimer() {
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    const int64_t time = now();
    int64_t last = members->GetLastEnergyTime();
    // 0 means the time is not loaded yet. Without a stored key the countdown starts at now, so a
    // first call earns no hearts.
    if (last == 0) {
        last = store()->getIntegerForKey("energy_time_counter", static_cast<int>(time));
        members->SetLastEnergyTime(last);
    }
    const int64_t elapsed = time - last;
    if (elapsed < 0) {
        // The clock was set back: counting from a refill time in the future would hold hearts back
        // until the clock caught up, so the countdown starts again now.
        ENG_LOGW("events", "last heart refill lies %lld s ahead of the clock; restarting it now",
                 static_cast<long long>(-elapsed));
        restartEnergyAt(time);
        return ChangeFromTimerToString(kSecondsPerHeart, true);
    }
    // The text is made before any refill, so the call that grants a heart returns "00:00" and the
    // next one shows the new countdown. The lower bound of 0 covers a long absence.
    const std::string text =
        ChangeFromTimerToString(static_cast<int>(std::max<int64_t>(kSecondsPerHeart - elapsed, 0)), true);
    const int hearts = members->GetEnergyCountOfRevovoRazuv();
    if (hearts >= puzzle::CHALLENGE_MAX_ENERGY) {
        // With full hearts the start moves along with the clock. A heart spent later then takes
        // the whole 30 minutes instead of being credited with time that passed while nothing was
        // missing.
        members->SetLastEnergyTime(time);
    } else if (elapsed < kSecondsPerHeart) {
        // Writes at 0, 30, 60 s and so on, to spare the store a flush on each call. The value
        // written is the unchanged start time, so a skipped write loses no progress.
        if (elapsed % kEnergyStoreStep == 0) {
            store()->setIntegerForKey("energy_time_counter", static_cast<int>(last));
            store()->flush();
        }
    } else {
        // Only whole hearts count: 4000 s are 66 minutes, which give 2.
        const int64_t earned = (elapsed / 60) / TIME_FOR_ENERGY;
        members->SetEnergyCountOfRevovoRazuv(
            static_cast<int>(std::min<int64_t>(puzzle::CHALLENGE_MAX_ENERGY, hearts + earned)));
        restartEnergyAt(time);
    }
    return text;
}

// --- Time texts --------------------------------------------------------------------------------

std::string SharedMethods::ChangeFromTimerToString(int seconds, bool shortForm) {
    if (seconds <= 0)
        return shortForm ? "00:00" : "00:00:00";
    const int hours = seconds / 3600;
    const int minutes = (seconds % 3600) / 60;
    const int rest = seconds % 60;
    char text[32];
    // The short form drops the hours: 3725 s read "02:05" here and "01:02:05" in the long form.
    if (shortForm) {
        std::snprintf(text, sizeof text, "%02d:%02d", minutes, rest);
    } else {
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, rest);
    }
    return text;
}

std::string SharedMethods::UpdateChallengeTimer(int seconds) {
    constexpr int kDay = 86400;
    char text[32];
    // Whole days are cut, not rounded: 172800 s give "2 Days", 172799 s give "1 Day", and 86399 s
    // fall through to "23:59:59".
    if (seconds >= 2 * kDay) {
        std::snprintf(text, sizeof text, "%d Days", seconds / kDay);
        return text;
    }
    if (seconds >= kDay) {
        std::snprintf(text, sizeof text, "%d Day", 1);
        return text;
    }
    return ChangeFromTimerToString(seconds, false);
}

// --- Conversions -------------------------------------------------------------------------------

int SharedMethods::SToI(const std::string& text) {
    std::istringstream in(text);
    int value = 0;
    in >> value;
    // A number too large for an int comes back as the nearest int limit, unlike in RemoteCount(),
    // which gives 0.
    return value;
}

int SharedMethods::RemoteCount(const std::string& text) {
    std::istringstream in(text);
    int value = 0;
    // The stream's state has to be tested as well as the value, because an overflowing number
    // leaves an int limit in value and only the failed read tells it apart.
    if (!(in >> value) || value < 0)
        return 0;
    return value;
}

unsigned long long SharedMethods::SToULL(const std::string& text) {
    std::istringstream in(text);
    unsigned long long value = 0;
    in >> value;
    return value;
}

std::vector<std::string> SharedMethods::split(const std::string& text, const std::string& delimiters) {
    std::vector<std::string> pieces;
    // Skipping whole runs of delimiters keeps empty pieces out: ",a,,b," split at "," gives "a"
    // and "b". Empty text, or text of delimiters alone, gives an empty list.
    size_t start = text.find_first_not_of(delimiters);
    while (start != std::string::npos) {
        const size_t end = text.find_first_of(delimiters, start);
        pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? end : text.find_first_not_of(delimiters, end);
    }
    return pieces;
}

int SharedMethods::GenerateTagByName(const std::string& name) {
    std::string digits;
    // Each character adds its decimal code, so "ab" becomes "9798". The signed cast gives bytes
    // above 127 the same negative code on platforms where plain char is unsigned. Names that share
    // their first 15 characters get the same tag.
    for (const char c : name.substr(0, kTagNameLength)) digits += std::to_string(static_cast<signed char>(c));
    // Each pass folds every 9-digit piece to a number below 32767, so the text shrinks until
    // it fits an int.
    while (digits.size() > kTagPieceDigits) {
        std::string folded;
        size_t at = 0;
        while (at < digits.size()) {
            const size_t left = digits.size() - at;
            const size_t length = left > kTagPieceDigits ? kTagPieceDigits : left;
            // A remainder takes at most six characters, sign included, so each full piece of nine
            // gets shorter and the loop ends. For "abcde" the digits 979899100101 split into
            // 979899100, which leaves 1965, and 101; joined they give the tag 1965101.
            folded += std::to_string(readTagPiece(digits.substr(at, length)) % kTagModulus);
            at += length;
        }
        digits = folded;
    }
    return readTagPiece(digits);
}

// --- Assets and host ---------------------------------------------------------------------------

std::vector<eng::SpriteFrame*> SharedMethods::getAnimationFrames(const std::string& prefix, int count) {
    std::vector<eng::SpriteFrame*> frames;
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    for (int i = 0; i < count; ++i) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, "%02d.png", i);
        const std::string name = prefix + suffix;
        eng::SpriteFrame* frame = cache->getSpriteFrameByName(name);
        // Stopping, rather than skipping, keeps the frames consecutive: if 04 is missing from ten,
        // the list holds 00 to 03.
        if (!frame) {
            ENG_LOGW("animation", "frame %s is not in the cache; the animation keeps %d of %d frames",
                     name.c_str(), i, count);
            break;
        }
        frames.push_back(frame);
    }
    return frames;
}

std::string SharedMethods::getDataDirPath() {
    return HostInterface::getDataDirPath();
}

// --- Coins, levels, buttons, popups ------------------------------------------------------------

void SharedMethods::SetOrAddCoins(int value, bool set, bool cheats) {
    Wallet* wallet = Wallet::getInstance();
    // With a balance of 120, setting 200 credits 80, while setting 100 gives -20 and is dropped by
    // the test below.
    const int amount = set ? value - wallet->GetCoinsCount() : value;
    if (amount > 0)
        wallet->FoundCoins(amount, cheats ? "Cheats" : "TicketsUpdate");
}

void SharedMethods::UpdateLevelsInPuzzleMode(int upTo, int stars, bool overwrite) {
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    puzzle::LevelsFactory* factory = puzzle::LevelsFactory::getInstance();
    FBUserDefault* results = FBUserDefault::getInstance();
    const int levels = LevelCase::getInstance()->GetGreatestLevel();
    std::string records;
    // The index is 0-based for stars, scores and records, while the factory counts levels from 1.
    // An upTo beyond the level set stops at its end.
    for (int i = 0; i < upTo && i < levels; ++i) {
        if (members->GetLevelsStars(i) > 0 && !overwrite)
            continue;
        // GetSelectedLevel() takes no number, so the level has to be selected first. The loop
        // leaves the last level it visited selected.
        factory->SetCurrentLevel(i + 1);
        const std::unique_ptr<LevelInitializer> level = factory->GetSelectedLevel();
        if (!level) {
            ENG_LOGW("levels", "level %d is not in the level set; not marked passed", i + 1);
            continue;
        }
        const int score = stars == 1   ? level->GetStar1Score()
                          : stars == 2 ? level->GetStar2Score()
                                       : level->GetStar3Score();
        results->setLevelStars(i, stars);
        results->setLevelScore(i, score);
        char record[64];
        // Level 1 with 3 stars and a score of 5000 becomes "level_0_3_5000/"; the slash separates
        // it from the next record.
        std::snprintf(record, sizeof record, "level_%d_%d_%d/", i, stars, score);
        records += record;
    }
    const std::string stored = results->getFirstLoadLevelStarsAndScores();
    // A batch equal to the whole stored text is neither appended nor marked again.
    if (!records.empty() && records != stored) {
        results->setFirstLoadLevelStarsAndScores(stored + records);
        ZintrelClient::getInstance()->SetFullComparisonPending(true);
    }
    // The kept map shows the new results at once.
    puzzle::LevelsMapLayer* map = classic::WelcomeScreen::initial_map_layer;
    // An overwrite reloads the map even when no record was made; otherwise a call that changed
    // nothing leaves it alone.
    if (map && (!records.empty() || overwrite))
        map->ReloadMap(false);
}

void SharedMethods::UpdateLevelsInChallengeMode(int level) {
    if (level < 0) {
        ENG_LOGW("events", "event level %d ignored", level);
        return;
    }
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    if (getNameOfCurrentChallenge() == CHALLENGE_REVOVO_RAZUV && level < kRevovoRazuvLevels) {
        const int medal = level / kRevovoRazuvLevelsPerMedal;
        const int step = level % kRevovoRazuvLevelsPerMedal;
        const int storedMedal = members->GetCurMedalOfRevovoRazuv();
        // A later medal is taken with any step, the same medal only with a step that is not
        // behind. From medal 1, step 3, level 9 (1, 4) and level 10 (2, 0) are stored, while level
        // 7 (1, 2) is not.
        if (storedMedal <= medal && (members->GetCurLevelOfRevovoRazuv() <= step || storedMedal != medal)) {
            members->SetCurMedalOfRevovoRazuv(medal);
            members->SetCurLevelOfRevovoRazuv(step);
        }
    } else if (level < kZavaviRiraLevels && members->GetCurLevelOfZavaviRira() <= level) {
        // With Revovo Razuv open, only levels from 15 up reach the test above, and they fail it.
        // This progress therefore moves only outside that event's window.
        members->SetCurLevelOfZavaviRira(level);
    }
}

void SharedMethods::TurnOnOffButton(eng::Node* widget, bool on) {
    auto* button = dynamic_cast<eng::ui::Widget*>(widget);
    if (!button)
        return;
    button->setVisible(on);
    button->setTouchEnabled(on);
    button->setEnabled(on);
    button->setLocalZOrder(on ? 5 : 0);
}

bool SharedMethods::canShowSoftCurrencyVideo(VideoType type, int /*unused*/) {
    return VideoAds::getInstance()->canShow(type) && (type == 0 || type == 13);
}

void SharedMethods::resetAllRecievedItems(eng::Node* popup) {
    if (!popup)
        return;
    for (int i = 0; i < kReceivedItemPanels; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%d_objective_panel", i);
        // Each panel is looked up on its own, so a popup with fewer than five is handled too.
        if (eng::Node* panel = popup->getChildByName(name))
            panel->setVisible(false);
    }
    if (eng::Node* text = popup->getChildByName("objective_txt"))
        text->setVisible(false);
}

void SharedMethods::OrderButtonsOnMapByPriority() {
    // The kept map comes first because it can exist while another scene runs. The running scene's
    // layer is the fallback and is null when it is not a map.
    puzzle::LevelsMapLayer* map = classic::WelcomeScreen::initial_map_layer;
    if (!map)
        map = SceneLayer::runningAs<puzzle::LevelsMapLayer>();
    if (!map)
        return;
    const bool challenge = map->IsChallengeButtonVisibile() || puzzle::LevelsMapLayer::GetIsChallengeActive();
    LogManager::LogMessage("Map Buttons", std::string("Map Buttons  JoltActive false tournamentActive false "
                                                      "ChallengeActive ") +
                                              (challenge ? "true" : "false"));
    const float height = eng::Director::getInstance()->getWinSize().height;
    // In a window 1000 high the button goes to 620 or 300.
    map->SetChallengeButtonYPosition(height * (challenge ? MAP_TOP_BUTTON_POS_Y : MAP_BOTTOM_BUTTON_POS_Y));
    map->runChallengeBtnMovmentActions();
}
