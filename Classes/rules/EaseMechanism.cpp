/*
 * Decides at build time whether a level is eased and by how much, from three numbers in the
 * settings store: the losses, the easing step and a time stamp. Reports of losses and wins move
 * these numbers; SetLevel reads them, raises the step when it is due and adjusts the builder
 * before it fills the board. The numbers outlive the process, while the remote switches are kept
 * in the instance.
 */
#include "rules/EaseMechanism.h"

#include <algorithm>

#include "app/HostInterface.h"
#include "board/LevelInitializer.h"
#include "board/RandomLevelInitializer.h"
#include "board/SharedMembers.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/store/UserDefault.h"
#include "online/FireBase.h"

namespace puzzle {
namespace {

constexpr const char* kLostCount = "lost_levels_count";
constexpr const char* kLastUpdate = "last_ease_update_time";
constexpr const char* kEaseLevel = "curr_ease_level";
constexpr int kRemoteMax = 1000;

EaseMechanism* instance = nullptr;

eng::UserDefault* store() {
    return eng::UserDefault::getInstance();
}

double lastUpdate() {
    // A missing stamp reads as the present, so no time has passed and no step is due.
    return store()->getDoubleForKey(kLastUpdate, eng::Clock::nowSeconds());
}

// The newest level of the normal map is the one being played.
bool playingNewestLevel() {
    const SharedMembers* m = SharedMembers::getInstance();
    return m->gameMode == 0 && m->GetUserCurrentLevel() == m->GetUserGreatestLevel() + 1;
}

bool isNewestLevel(int level) {
    const SharedMembers* m = SharedMembers::getInstance();
    return m->gameMode == 0 && level == m->GetUserGreatestLevel();
}

}  // namespace

EaseMechanism* EaseMechanism::getInstance() {
    if (!instance) {
        instance = new EaseMechanism();
        instance->init();
    }
    return instance;
}

// The next getInstance asks the remote switches again; the stored counts stay. Pointers taken
// earlier are dangling after this.
void EaseMechanism::destroyInstance() {
    delete instance;
    instance = nullptr;
}

void EaseMechanism::init() {
    FireBase* fireBase = FireBase::getInstance();
    // Logged before the native call, so that a crash inside it can be told from the log.
    fireBase->crashlyticsLog("EaseMechanism::init jni isEaseMechanismBestColor");
    bestColor_ = HostInterface::isEaseMechanismBestColor();
    fireBase->crashlyticsLog("EaseMechanism::init jni isEaseMechanismColorsDecreasing");
    colorsDecreasing_ = HostInterface::isEaseMechanismColorsDecreasing();
}

bool EaseMechanism::isEaseMechanismActive() {
    if (active_ < 0)
        active_ = HostInterface::isEaseMechanismActive() ? 1 : 0;
    return active_ == 1;
}

int EaseMechanism::getLoosesBeforeEase() {
    if (loosesBeforeEase_ < 0) {
        FireBase::getInstance()->crashlyticsLog("EaseMechanism::getLoosesBeforeEase jni getLoosesBeforeEase");
        const int remote = HostInterface::getLoosesBeforeEase();
        // The lower bound also keeps -1 free to mean "not yet asked": a remote -4 becomes 0 and is
        // not asked for again.
        loosesBeforeEase_ = std::clamp(remote, 0, kRemoteMax);
        if (loosesBeforeEase_ != remote)
            ENG_LOGW("rules", "remote losses before ease %d taken as %d", remote, loosesBeforeEase_);
    }
    return loosesBeforeEase_;
}

bool EaseMechanism::isEaseMode() {
    // The order matters: the remote limit is asked for only when the mechanism is active and the
    // newest level is played. A limit of 0 eases from the first build.
    return isEaseMechanismActive() && playingNewestLevel() &&
           store()->getIntegerForKey(kLostCount, 0) >= getLoosesBeforeEase();
}

void EaseMechanism::ReportLose(int level) {
    if (!isNewestLevel(level))
        return;
    const int lost = store()->getIntegerForKey(kLostCount, 0);
    // The count is read before this loss is added, so the stamp is set on the sixth loss; later
    // losses do not push the next step back.
    if (lost == LOOSES_BEFORE_EASE)
        store()->setDoubleForKey(kLastUpdate, eng::Clock::nowSeconds());
    store()->setIntegerForKey(kLostCount, lost + 1);
    store()->flush();
}

void EaseMechanism::ReportWin(int level) {
    if (!isNewestLevel(level))
        return;
    store()->setIntegerForKey(kLostCount, 0);
    store()->setDoubleForKey(kLastUpdate, eng::Clock::nowSeconds());
    store()->setIntegerForKey(kEaseLevel, 0);
    store()->flush();
}

void EaseMechanism::ForceEaseCurrentLevel(int level) {
    // Backdated by a full step, so the next build in ease mode raises the step once more: level 3
    // over a stored 1 gives 3 here and 4 there.
    store()->setDoubleForKey(kLastUpdate, eng::Clock::nowSeconds() - kStepSeconds);
    store()->setIntegerForKey(kEaseLevel, std::max(level, store()->getIntegerForKey(kEaseLevel, 0)));
    store()->setIntegerForKey(kLostCount, LOOSES_BEFORE_EASE);
    store()->flush();
}

void EaseMechanism::SetLevel(LevelInitializer* level, BoardProtocol* board) {
    if (!level || !board)
        return;
    if (isEaseMode()) {
        const double now = eng::Clock::nowSeconds();
        if (now - lastUpdate() >= kStepSeconds) {
            store()->setDoubleForKey(kLastUpdate, now);
            store()->setIntegerForKey(kEaseLevel, store()->getIntegerForKey(kEaseLevel, 0) + 1);
            store()->flush();
        }
        const int lost = store()->getIntegerForKey(kLostCount, 0);
        // An odd loss count takes 5 off: step 2 gives 15 after 7 losses and 20 after 8. Step 0
        // gives 0 or -5, which leaves the builder unedited.
        const int easing = store()->getIntegerForKey(kEaseLevel, 0) * 10 - 5 * (lost % 2);
        auto* random = dynamic_cast<RandomLevelInitializer*>(level);
        if (colorsDecreasing_ && random) {
            std::vector<int>& colours = random->GetColorList();
            const int n = static_cast<int>(colours.size());
            // With 6 colours and a limit of 5, 5 losses keep 5 colours and 7 keep 3, never fewer
            // than 1. The list is the builder's own and is cut from its end, so this must precede
            // SetLevel.
            const int keep = std::max(n + getLoosesBeforeEase() - lost - 1, 1);
            if (keep < n)
                colours.resize(static_cast<size_t>(keep));
        } else if (easing >= 1) {
            level->SetEditForEase(easing);
        }
    }
    level->SetLevel(board);
}

}  // namespace puzzle
