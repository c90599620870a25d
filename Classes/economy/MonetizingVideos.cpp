// Monetizing: the press on a video button, the zone it asks for and the reward paid when the
// video ends.
#include <string>

#include "app/LogManager.h"
#include "app/SceneLayer.h"
#include "app/SharedMethods.h"
#include "board/SharedMembers.h"
#include "economy/IVideoAdsObserver.h"
#include "economy/Monetizing.h"
#include "economy/VideoAds.h"
#include "engine/base/Log.h"
#include "engine/store/UserDefault.h"
#include "engine/ui/menu/MenuItemSprite.h"
#include "level/ArcadeLevelLayer.h"
#include "map/LevelsMapLayer.h"
#include "online/ZintrelClient.h"
#include "popups/ErrorPopup.h"
#include "popups/GDPRPopup.h"
#include "popups/PopUpManager.h"

namespace {

const char* const kPressTag = "showAdCb";
constexpr int kFteVideo = 12;

// The widget's name, matched by its tag as the buttons carry the tag of their name.
bool isNamed(const eng::Node* node, const char* name) {
    return node && (node->getName() == name || node->getTag() == SharedMethods::GenerateTagByName(name));
}

// No running level counts as not won.
bool levelWon(puzzle::ArcadeLevelLayer* level) {
    return level && level->getWon();
}

}  // namespace

// The first half of a press: it checks the connection and consent, then hands over to
// ShowVideoClickedPartTwo, at once or when the consent question is answered.
void Monetizing::ShowVideoClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED)
        return;
    // Remembered before any check, so that ShowVideoClickedPartTwo can find the widget when it is
    // called with null.
    lastPressed_ = sender;
    auto* level = SceneLayer::runningAs<puzzle::ArcadeLevelLayer>();
    auto* map = SceneLayer::runningAs<puzzle::LevelsMapLayer>();
    // At most one of the two casts succeeds, as one scene runs at a time; on any other scene the
    // layer is null and no popup can be shown.
    eng::Node* layer = level ? static_cast<eng::Node*>(level) : static_cast<eng::Node*>(map);
    if (!ZintrelClient::ziHasInternetConnection()) {
        if (!layer)
            return;
        // The map hears that its popup closed; the map is held weakly, the OK may come late.
        WeakRef weakMap(map);
        ErrorPopup* popup = ErrorPopup::Create(
            layer, "Error", "No internet connection",
            [weakMap] {
                if (auto* shown = weakMap.get<puzzle::LevelsMapLayer>())
                    shown->PopupClosed();
            },
            false, true);
        if (popup)
            PopUpManager::getInstance()->PushImmediately(ECurrentLayer, popup);
        // In a level the present's popup is closed too; its close callback enables the present's
        // item again, so the player can retry later.
        if (level)
            if (auto* present = dynamic_cast<BasePopUp*>(
                    level->getChildByTag(SharedMethods::GenerateTagByName("presentPopup"))))
                present->CloseWithPresetCallback();
        return;
    }
    WeakRef weakSender(sender);
    // The same step serves both paths. The widget is tested when the step runs, since it may go
    // while the consent question is open.
    auto continuation = [weakSender] {
        if (!weakSender) {
            LogManager::LogMessage(kPressTag, "the pressed video button has gone; no video asked");
            return;
        }
        Monetizing::getInstance()->ShowVideoClickedPartTwo(weakSender.get());
    };
    GDPRPopup* consent = GDPRPopup::getInstance();
    if (layer && consent->shouldShowInnerTargetedGDPRPopup()) {
        consent->createInnerTargetedGDPRPopup(layer, false, level ? EArcadeLevel : ELevelsMap, nullptr,
                                              continuation);
        return;
    }
    continuation();
}

// The table rows hold on any scene; the win, replay and quit buttons count only in a running
// level. A null sender or one that is no node matches nothing and gets "default".
const char* Monetizing::zoneForWidget(eng::Ref* sender) {
    const auto* node = dynamic_cast<const eng::Node*>(sender);
    auto* level = SceneLayer::runningAs<puzzle::ArcadeLevelLayer>();
    struct Plain {
        const char* name;
        const char* zone;
    };
    // Several names may share a zone: the present's menu item and its popup button both give
    // "present_box_vid", so both earn the same reward.
    static const Plain kPlain[] = {
        {"video", "out_of_moves"},
        {"video_txt", "out_of_moves"},
        {"video_instead_buy_on_oom", "out_of_moves_v2"},
        {"video_pay_wall", "session_paywall"},
        {"watch_btn", "daily_bonus"},
        {"videoPresentButton", "present_box_vid"},
        {"present_menu", "present_box_vid"},
        {"map_video_btn", "daily_map"},
        {"rv_fire_ball_start_game", "rv_fire_ball_start_game"},
        {"level_video_btn", "daily_level"},
        {"watch_boost_btn", "daily_video_popup"},
    };
    for (const Plain& row : kPlain)
        if (isNamed(node, row.name))
            return row.zone;
    // The zone depends on the result at the time of the press, and with it the day key written
    // after payment.
    if (level && isNamed(node, "wingame_video_btn"))
        return levelWon(level) ? "level_win" : "level_failed";
    if (level && isNamed(node, "replay_video_btn"))
        return "restart_level";
    if (level && isNamed(node, "quit_video_btn"))
        return "quit_level";
    return "default";
}

void Monetizing::ShowVideoClickedPartTwo(eng::Ref* sender) {
    if (!sender)
        sender = lastPressed_.get();
    if (!sender) {
        LogManager::LogMessage(kPressTag, "no pressed video button; nothing asked");
        return;
    }
    // The bridge would refuse the request, and nothing would enable the button again.
    if (VideoAds::getInstance()->isVideoLoadingInProgress()) {
        LogManager::LogMessage(kPressTag, "a video is already playing; the button stays as it is");
        return;
    }
    // Disabled before the request so that one press asks for one video; VideoAdCompleted enables
    // it again.
    setWidgetEnabled(sender, false);
    const char* zone = zoneForWidget(sender);
    const auto* node = dynamic_cast<const eng::Node*>(sender);
    // Raised before the video starts, because the completion handlers pay the paywall only while
    // this flag is set.
    if (isNamed(node, "video_pay_wall"))
        puzzle::SharedMembers::getInstance()->SetVideoPaywallAdWatched(true);
    const std::string zoneText = zone;
    // With no video ready the present is given anyway, and givePresentForFree removes the button
    // that was just disabled.
    if (zoneText == "present_box_vid" && !VideoAds::getInstance()->canShow(5)) {
        givePresentForFree();
        // The free gift is the present's reward: asking for the video as well would pay it twice.
        return;
    }
    LogManager::LogMessage(kPressTag, "asking for a video for zone " + zoneText);
    // The completion gets only the widget; the zone is read back from VideoAds when the reward is
    // paid.
    WeakRef weakSender(sender);
    VideoAds::getInstance()->Show(
        zone, 5,
        [weakSender] {
            if (!weakSender) {
                LogManager::LogMessage(kPressTag, "the video's button has gone; no reward");
                return;
            }
            // The running screen hears of its video first; it hands the reward back here.
            if (auto* observer = dynamic_cast<IVideoAdsObserver*>(SceneLayer::ofRunningScene()))
                observer->VideoAdCompleted(weakSender.get());
            else
                Monetizing::getInstance()->VideoAdCompleted(weakSender.get());
        },
        0);
}

void Monetizing::VideoAdCompleted(eng::Ref* sender) {
    if (!sender)
        return;
    // The running scene picks the handler, and on any other scene nothing is paid. The steps below
    // still follow in that case.
    if (SceneLayer::runningAs<puzzle::ArcadeLevelLayer>())
        ArcadeVideoAdCompleted(sender);
    else if (SceneLayer::runningAs<puzzle::LevelsMapLayer>())
        MapVideoAdCompleted(sender);
    puzzle::SharedMembers* shared = puzzle::SharedMembers::getInstance();
    // Skipped videos are counted as well, since the skip is tested only inside the two handlers.
    ++shared->watchedVideosThisRun;
    LogManager::LogMessage("new_gdpr", "videos watched " + std::to_string(shared->watchedVideosThisRun));
    setWidgetEnabled(sender, true);
}

// Null for a zone without a daily limit. ArcadeVideoAdCompleted passes the result on as a key
// without a test, so a zone added to its coin branch needs a row here too.
const char* Monetizing::dayKeyForZone(const std::string& zone) {
    if (zone == "level_win")
        return "last_win_watched_day";
    if (zone == "level_failed")
        return "last_lose_watched_day";
    if (zone == "daily_level")
        return "last_level_watched_day";
    if (zone == "daily_map")
        return "last_map_watched_day";
    return nullptr;
}

void Monetizing::ArcadeVideoAdCompleted(eng::Ref* sender) {
    auto* level = SceneLayer::runningAs<puzzle::ArcadeLevelLayer>();
    if (!level)
        return;
    VideoAds* videos = VideoAds::getInstance();
    // Copied before any reward step runs, so the branches below all judge the same video.
    const std::string zone = videos->getZone();
    const bool skipped = videos->getSkiped();
    puzzle::SharedMembers* shared = puzzle::SharedMembers::getInstance();
    if (skipped) {
        // A skipped video pays nothing: the present is used up, the out-of-moves button is offered
        // again if a video is ready, and other widgets are enabled.
        if (zone == "present_box_vid")
            removePresent(level);
        else if (zone == "out_of_moves")
            reActiveVideoBtn(eng::ui::Widget::seekWidgetByName(level, "watch_ads_ico"));
        else
            setWidgetEnabled(sender, true);
    } else if (zone == "level_win" || zone == "level_failed" || zone == "daily_level") {
        // The day key is written only if the coins were paid, so a failed payment does not use up
        // the day. The video counts for the segment either way.
        if (addCoinsForVideo(level, sender, 3, "coinVideo", 0.f, true))
            eng::UserDefault::getInstance()->setStringForKey(dayKeyForZone(zone), getCurrentDay());
        countWatchedVideoForSegment();
    } else if (zone == "daily_video_popup") {
        levelEndStepAfterVideo(level, levelWon(level));
        // The boost itself is not given here: the flag stays in the store until LoadFireball
        // redeems it.
        eng::UserDefault::getInstance()->setBoolForKey("load_fireball", true);
        countWatchedVideoForSegment();
    } else if (zone == "present_box_vid") {
        addMovesOrTime(level, 3, 5);
        removePresent(level);
    } else if (zone == "paywall" || zone == "session_paywall") {
        if (shared->GetVideoPaywallAdWatched())
            paywallVideoWatched(true);
        countWatchedVideoForSegment();
    } else if (zone == "out_of_moves") {
        outOfMovesVideoWatched(level, false);
    } else if (zone == "out_of_moves_v2") {
        outOfMovesVideoWatched(level, true);
    }
    // One flush stores whatever the branch above wrote, the day key or the fireball flag.
    eng::UserDefault::getInstance()->flush();
    // Saved once, after the first video that ends in a level, skipped or not.
    if (!shared->GetFTE(kFteVideo))
        shared->SaveFTE(kFteVideo);
}

void Monetizing::MapVideoAdCompleted(eng::Ref* sender) {
    auto* map = SceneLayer::runningAs<puzzle::LevelsMapLayer>();
    if (!map)
        return;
    VideoAds* videos = VideoAds::getInstance();
    const std::string zone = videos->getZone();
    puzzle::SharedMembers* shared = puzzle::SharedMembers::getInstance();
    if (videos->getSkiped()) {
        // Takes back the flag that the press had raised, so a skipped video does not pass for a
        // watched paywall.
        if (zone == "paywall" || zone == "session_paywall")
            shared->SetVideoPaywallAdWatched(false);
        setWidgetEnabled(sender, true);
        return;
    }
    if (zone == "daily_map") {
        if (addCoinsForVideo(map, sender, 3, "coinVideo", 0.f, true)) {
            // The member and the stored key are set together, and only after a payment, so
            // showDailyMapVideoButton keeps the button hidden for the rest of the day.
            lastMapWatchedDay_ = getCurrentDay();
            eng::UserDefault::getInstance()->setStringForKey("last_map_watched_day", lastMapWatchedDay_);
            eng::UserDefault::getInstance()->flush();
        }
        countWatchedVideoForSegment();
    } else if (zone == "rv_fire_ball_start_game") {
        ++startGameVideos_;
        fireballAtStartWatched(map);
    } else if (zone == "paywall" || zone == "session_paywall") {
        if (shared->GetVideoPaywallAdWatched())
            paywallVideoWatched(false);
        countWatchedVideoForSegment();
    } else if (zone == "daily_bonus") {
        payDailyBonusForVideo();
        countWatchedVideoForSegment();
    } else {
        // A zone with no reward on the map only gets its widget back.
        setWidgetEnabled(sender, true);
    }
}

void Monetizing::reActiveVideoBtn(eng::ui::Widget* widget) {
    if (!widget)
        return;
    const bool ready = VideoAds::getInstance()->canShow(5);
    // The listener is bound only in a level and only while a video is ready; elsewhere the widget
    // keeps the one it has, and just its touch and visibility change.
    if (ready && SceneLayer::runningAs<puzzle::ArcadeLevelLayer>()) {
        widget->addTouchEventListener([](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            Monetizing::getInstance()->ShowVideoClicked(sender, type);
        });
        widget->setEnabled(true);
    }
    widget->setTouchEnabled(ready);
    widget->setVisible(ready);
}
