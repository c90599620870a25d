/*
 * Keeps the player's segment number in memory, backed by the user defaults, and passes a change on
 * to analytics and the level set. Access goes through loadIfNeeded, so it does not matter which
 * method is called first. The country helpers stand apart: one finds the player's country, the
 * other looks for a country in a list.
 */
#include "economy/RoiOrOrg.h"

#include <algorithm>

#include "board/SharedMembers.h"
#include "engine/store/UserDefault.h"
#include "host/JniCall.h"

namespace {
RoiOrOrg* sInstance = nullptr;
}  // namespace

RoiOrOrg* RoiOrOrg::getInstance() {
    if (!sInstance)
        sInstance = new RoiOrOrg();
    return sInstance;
}

void RoiOrOrg::destroyInstance() {
    delete sInstance;
    sInstance = nullptr;
}

void RoiOrOrg::loadIfNeeded() {
    // -1 means not read yet; a player with nothing stored gets NO_STATE (0), so the defaults are
    // not asked again.
    if (segment_ == -1)
        segment_ = eng::UserDefault::getInstance()->getIntegerForKey("seg_type_of_user", NO_STATE);
}

void RoiOrOrg::Start() {
    loadIfNeeded();
}

int RoiOrOrg::GetTypeOfUser() {
    loadIfNeeded();
    return segment_;
}

bool RoiOrOrg::IsUserSegemetGoodForVideos() {
    const int type = GetTypeOfUser();
    return type == CPI || type == NO_STATE || type == ORG_LT;
}

void RoiOrOrg::ChangeUserType(UserStateType type) {
    loadIfNeeded();
    // An unchanged segment stops here, so it causes no write, no analytics call and no new choice
    // of level set.
    if (segment_ == type)
        return;
    segment_ = type;
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setIntegerForKey("seg_type_of_user", type);
    store->flush();
    host::JniCall::callStaticVoidMethod("plinvaro/zirir/analytics/FireBaseAnalytics", "setSegmentationType",
                                        "(Ljava/lang/String;)V", GetStateOfUser(type));
    puzzle::SharedMembers::getInstance()->SetBinLevelsType(type == ORG_LT || type == CPI ? 1 : 2);
}

const char* RoiOrOrg::GetStateOfUser(int type) {
    switch (type) {
        case NO_STATE:
            return "NO_STATE";
        case ORG_LT:
            return "ORG_LT";
        case ORG_HT:
            return "ORG_HT";
        case ROI:
            return "ROI";
        case CPI:
            return "CPI";
        case HYB:
            return "HYB";
        default:
            return "BUG";
    }
}

std::string RoiOrOrg::getUserCountry() const {
    const std::string& stored = puzzle::SharedMembers::getInstance()->GetUserCountryFromUserDefault();
    if (stored != "NONE")
        return stored;
    return host::JniCall::callStaticStringMethod("plinvaro/zirir/main/PlinvaroOriginal", "getUserCountry",
                                                 "()Ljava/lang/String;");
}

bool RoiOrOrg::IsRelevantCountry(std::string list, std::string country) {
    if (list.empty())
        return false;
    list.erase(std::remove(list.begin(), list.end(), ' '), list.end());
    size_t start = 0;
    // "US, GB" has become "US,GB": the first pass compares characters 0 to 2, the second starts at
    // 3, finds no comma and compares up to the end, 5. Empty items are skipped, so an empty
    // country matches nothing.
    while (start <= list.size()) {
        const size_t comma = list.find(',', start);
        const size_t end = comma == std::string::npos ? list.size() : comma;
        if (end > start && list.compare(start, end - start, country) == 0)
            return true;
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return false;
}
