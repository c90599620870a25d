#include "economy/RoiOrOrg.h"

#include <algorithm>
#include <cstdio>

#include "app/LogManager.h"
#include "board/LevelsFactory.h"
#include "board/SharedMembers.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/store/UserDefault.h"
#include "host/JniCall.h"

namespace {

RoiOrOrg* sInstance = nullptr;

const char* const kSegmentKey = "seg_type_of_user";
const char* const kLegacyKey = "type_of_user";
const char* const kInstallTimeKey = "roi_user_install_time";
const char* const kQaTag = "DederudUdLogs>>>>GDPR";
constexpr long long kDaySeconds = 86400;

// Logs through the engine with the text as an argument, never as a format.
void segmentLog(const std::string& text) {
    ENG_LOGI("economy", "%s", text.c_str());
}

std::string withNumber(const char* prefix, long long number) {
    return prefix + std::to_string(number);
}

// The high-tier countries: the shared country codes but their first two and "UK", joined.
std::string listedCountries() {
    std::string list;
    for (int i = 2; i < puzzle::CODE_OF_STATE_COUNT; ++i) {
        if (std::string(puzzle::_CODE_OF_STATE[i]) == "UK")
            continue;
        if (!list.empty())
            list += ", ";
        list += puzzle::_CODE_OF_STATE[i];
    }
    return list;
}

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
    if (segment_ != -1)
        return;
    levelWhenPaid_ = 0;
    SetType();
    PrintDetailsForQA();
}

void RoiOrOrg::Start() {
    loadIfNeeded();
}

int RoiOrOrg::GetTypeOfUser() {
    loadIfNeeded();
    return segment_;
}

bool RoiOrOrg::IsUserCPI() {
    const int type = GetTypeOfUser();
    return type == CPI || type == NO_STATE || type == ORG_LT;
}

bool RoiOrOrg::IsUserSegemetGoodForVideos() {
    return IsUserCPI();
}

bool RoiOrOrg::IsUserROI() {
    return GetTypeOfUser() == ROI;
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

void RoiOrOrg::SetTypeOfUser(UserStateType type) {
    segment_ = type;
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setIntegerForKey(kSegmentKey, type);
    store->flush();
    setSegmentationType(type);
}

void RoiOrOrg::ChangeUserType(UserStateType type) {
    loadIfNeeded();
    if (segment_ == type)
        return;
    SetTypeOfUser(type);
    puzzle::SharedMembers::getInstance()->SetBinLevelsType(type == ORG_LT || type == CPI ? 1 : 2);
}

void RoiOrOrg::becomes(UserStateType type) {
    if (segment_ != type)
        SetTypeOfUser(type);
    selectLevelSet(type);
}

void RoiOrOrg::selectLevelSet(int type) {
    const int set = type == ORG_LT || type == CPI ? 1 : 2;
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    if (members->GetBinLevelsType() != set)
        members->SetBinLevelsType(set);
}

void RoiOrOrg::setSegmentationType(int type) {
    host::JniCall::callStaticVoidMethod("plinvaro/zirir/analytics/FireBaseAnalytics", "setSegmentationType",
                                        "(Ljava/lang/String;)V", GetStateOfUser(type));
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
    list.erase(std::remove_if(list.begin(), list.end(), [](char c) { return c == ' ' || c == '\t'; }),
               list.end());
    size_t start = 0;
    while (start <= list.size()) {
        const size_t comma = list.find(',', start);
        const size_t end = comma == std::string::npos ? list.size() : comma;
        if (list.compare(start, end - start, country) == 0)
            return true;
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return false;
}

bool RoiOrOrg::ChangedTypeOfUserPerState(bool useGiven, const std::string& country) {
    loadIfNeeded();
    const std::string code = useGiven ? country : getUserCountry();
    const bool payer = puzzle::SharedMembers::getInstance()->GetIsPayer();
    const bool listed = IsRelevantCountry(listedCountries(), code);
    if (listed)
        becomes(ORG_HT);
    else if (useGiven)
        becomes(ORG_LT);
    if ((listed || useGiven) && !payer)
        ROIUserSetInstallTime();
    return listed;
}

void RoiOrOrg::DeterminIfUserIsROIorORG() {
    if (puzzle::SharedMembers::getInstance()->GetNeedToCheckCampaign())
        UpdateStateFromCampaign();
    if (segment_ == ROI || segment_ == CPI)
        return;
    if (ChangedTypeOfUserPerState(false, ""))
        return;
    if (puzzle::SharedMembers::getInstance()->GetIsPayer()) {
        becomes(HYB);
        return;
    }
    becomes(ORG_LT);
    ROIUserSetInstallTime();
}

void RoiOrOrg::UpdateStateFromCampaign() {
    loadIfNeeded();
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    const std::string answer = members->campaignAnswer;
    if (answer == "NO_ANSWER")
        return;
    members->SetNeedToCheckCampaign(false);
    segmentLog("DederudUdLogs>>>> quelm campaign Type = : " + answer);
    if (answer == "NONE")
        return;
    if (answer == "ROI") {
        becomes(ROI);
        ROIUserSetInstallTime();
        return;
    }
    becomes(CPI);
}

void RoiOrOrg::InitTypeOfUser() {
    const bool payer = puzzle::SharedMembers::getInstance()->GetIsPayer();
    const bool graceRuns = segment_ == ROI || segment_ == ORG_LT || segment_ == ORG_HT;
    if (payer && (segment_ == CPI || segment_ == ORG_LT || segment_ == ORG_HT)) {
        becomes(HYB);
        return;
    }
    if (segment_ == NO_STATE) {
        DeterminIfUserIsROIorORG();
        return;
    }
    if (graceRuns && !payer && ROIUserGracePeriodOver(ROI_USERS_GRACE_DAYS)) {
        becomes(CPI);
        return;
    }
    selectLevelSet(segment_);
}

void RoiOrOrg::SetType() {
    const std::string legacy = eng::UserDefault::getInstance()->getStringForKey(kLegacyKey, "");
    if (legacy == "ORG")
        segment_ = ORG_LT;
    else if (legacy == "ROI")
        segment_ = ORG_HT;
    else
        segment_ = eng::UserDefault::getInstance()->getIntegerForKey(kSegmentKey, NO_STATE);
    InitTypeOfUser();
}

void RoiOrOrg::ROIUserSetInstallTime() {
    segmentLog("DederudUdLogs>>>> roi user set install time");
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setIntegerForKey(kInstallTimeKey, static_cast<int>(eng::Clock::now()));
    store->flush();
}

int RoiOrOrg::daysSinceInstall() const {
    const long long installed = eng::UserDefault::getInstance()->getIntegerForKey(kInstallTimeKey, 0);
    return static_cast<int>((static_cast<long long>(eng::Clock::now()) - installed) / kDaySeconds);
}

bool RoiOrOrg::ROIUserGracePeriodOver(int days) {
    if (eng::UserDefault::getInstance()->getIntegerForKey(kInstallTimeKey, 0) == 0)
        return false;
    const int passed = daysSinceInstall();
    segmentLog(withNumber("DederudUdLogs>>>> days since install: ", passed));
    return passed > days;
}

void RoiOrOrg::UpdateCounterOfWatchedVideo() {
    puzzle::SharedMembers::getInstance()->SetWatchedVideoCounter(0);
    const int type = GetTypeOfUser();
    if ((type == ORG_LT || type == ORG_HT) &&
        eng::UserDefault::getInstance()->getIntegerForKey(kInstallTimeKey, 0) != 0)
        segmentLog(withNumber("DederudUdLogs>>>> days since install: ", daysSinceInstall()));
}

void RoiOrOrg::PrintDetailsForQA() {
    LogManager::LogMessage(kQaTag, "the user country is: " + getUserCountry());
    LogManager::LogMessage(kQaTag, withNumber("current levels bin is ",
                                              puzzle::SharedMembers::getInstance()->GetBinLevelsType()));
    LogManager::LogMessage(kQaTag, std::string("user type is: ") + GetStateOfUser(segment_));
}

void RoiOrOrg::OnCampaignName(const std::string& campaign) {
    segmentLog("DederudUdLogs>>>> quelm callback  campaign_name = : " + campaign);
    puzzle::SharedMembers::getInstance()->campaignAnswer = campaign;
}

void RoiOrOrg::SetCurrentLevelWhenUserBecamePremium(int level) {
    segmentLog(withNumber("DederudUdLogs>>>> user became payer. current greatest level is: ",
                          puzzle::LevelsFactory::getInstance()->GetGreatestLevel()));
    levelWhenPaid_ = level;
}
