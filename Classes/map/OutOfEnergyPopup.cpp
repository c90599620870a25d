/*
 * Offers a refill of the weekly events' hearts for coins or for a watched video. Create wires the
 * buttons of all three panels once, and each Open then picks the one panel that fits the current
 * hearts, level and video state. A coin purchase is answered by the wallet's callback, while a
 * video passes the network and consent checks before it plays and pays on completion. These
 * answers can arrive late, so they hold the popup weakly and do nothing when it is gone. The count
 * of video hearts is shared by all popups of the class.
 */
#include "map/OutOfEnergyPopup.h"

#include <algorithm>

#include "app/SharedMethods.h"
#include "app/WeakRef.h"
#include "board/SharedMembers.h"
#include "economy/RoiOrOrg.h"
#include "economy/VideoAds.h"
#include "economy/Wallet.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "online/ZintrelClient.h"
#include "popups/ELayersType.h"
#include "popups/ErrorPopup.h"
#include "popups/GDPRPopup.h"

// Static, so the limit per level still holds when the popup is destroyed and built again.
int OutOfEnergyPopup::videoHearts_ = 0;
// The -1 stands for no level yet, so the first Open below full hearts takes over the current level
// and starts its count at 0.
int OutOfEnergyPopup::videoHeartsLevel_ = -1;

namespace {

// The order matters: Create binds the buttons by these indexes, and Open uses them as its choice
// of panel.
constexpr const char* kPanels[] = {"Panel_1", "Panel_2", "Panel_3"};

void setText(eng::ui::Widget* widget, const std::string& text) {
    if (auto* label = dynamic_cast<eng::ui::Text*>(widget))
        label->setString(text);
    else if (widget)
        ENG_LOGW("map", "\"%s\" of the out-of-hearts popup is no text", widget->getName().c_str());
}

// Accepts a null parent, so a lookup through a missing panel gives null instead of failing.
eng::ui::Widget* childOf(eng::ui::Widget* parent, const char* name) {
    return parent ? dynamic_cast<eng::ui::Widget*>(parent->getChildByName(name)) : nullptr;
}

bool touchEnded(eng::ui::Widget::TouchEventType type) {
    return type == eng::ui::Widget::TouchEventType::ENDED;
}

}  // namespace

OutOfEnergyPopup* OutOfEnergyPopup::Create(eng::Node* parent, const std::function<void()>& onClose,
                                           BasePopUp** owner) {
    if (!parent)
        return nullptr;
    auto* popup = new OutOfEnergyPopup();
    if (!popup->BasePopUp::Create(parent, "fill_lives_exit.json", POPUP_HORIZONTAL, "x_btn", onClose, owner,
                                  false, false, true, false, eng::Vec2(), nullptr)) {
        ENG_LOGW("map", "the out-of-hearts popup cannot be built");
        // Deleted directly, because the popup joins the autorelease pool only after it has been
        // built.
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    popup->parent_ = parent;
    setText(popup->getChildByName("price"), std::to_string(kHeartsPriceCoins));
    // One handler serves the coin buttons of the first two panels; the third panel's button goes
    // to CancelLevelClicked instead.
    auto buy = [popup](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
        popup->BuyEnergyButtonClicked(sender, type);
    };
    eng::ui::Widget* first = popup->getChildByName(kPanels[0]);
    if (eng::ui::Widget* button = childOf(first, "buy_btn"))
        button->addTouchEventListener(buy);
    popup->videoButton_ = childOf(first, "fill_video_btn");
    if (popup->videoButton_)
        popup->videoButton_->setTag(SharedMethods::GenerateTagByName("fill_video_btn"));
    popup->bindVideoButton();
    if (eng::ui::Widget* button = childOf(popup->getChildByName(kPanels[1]), "buy_btn"))
        button->addTouchEventListener(buy);
    if (eng::ui::Widget* button = childOf(popup->getChildByName(kPanels[2]), "buy_btn"))
        button->addTouchEventListener([popup](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            popup->CancelLevelClicked(sender, type);
        });
    return popup;
}

// Called by Create, and again by VideoAdCompleted after a skipped video so that the player can
// retry.
void OutOfEnergyPopup::bindVideoButton() {
    if (videoButton_)
        videoButton_->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            ShowVideoClicked(sender, type);
        });
}

void OutOfEnergyPopup::Open(OpenSelector selector) {
    eng::ui::Widget* panels[3] = {};
    // Clears what an earlier opening left behind, because the same popup may show another panel
    // this time. Buttons of hidden panels are turned off too.
    for (int i = 0; i < 3; ++i) {
        panels[i] = getChildByName(kPanels[i]);
        if (!panels[i])
            continue;
        panels[i]->setLocalZOrder(0);
        panels[i]->setVisible(false);
        SharedMethods::TurnOnOffButton(childOf(panels[i], "buy_btn"), false);
    }
    SharedMethods::TurnOnOffButton(videoButton_, false);

    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    int shown = 1;  // Panel_2
    if (members->GetEnergyCountOfRevovoRazuv() >= puzzle::CHALLENGE_MAX_ENERGY) {
        shown = 2;
    } else {
        // The video count belongs to one Revovo Razuv level (also read while Zavavi Rira is played).
        if (members->GetCurLevelOfRevovoRazuv() != videoHeartsLevel_) {
            videoHeartsLevel_ = members->GetCurLevelOfRevovoRazuv();
            videoHearts_ = 0;
        }
        // All three conditions must hold. With one video heart earned on this level, 1 < 2 still
        // allows the video panel; after the second, the coins panel shows.
        if (VideoAds::getInstance()->canShow(5) && videoHearts_ < kVideoHeartsPerLevel &&
            RoiOrOrg::getInstance()->IsUserCPI())
            shown = 0;
    }
    if (panels[shown]) {
        panels[shown]->setLocalZOrder(3);
        panels[shown]->setVisible(true);
        SharedMethods::TurnOnOffButton(childOf(panels[shown], "buy_btn"), true);
    }
    if (shown == 0)
        SharedMethods::TurnOnOffButton(videoButton_, true);

    // Fills the label before the popup appears, since the first scheduled tick comes a second
    // later.
    updateEnergyTimer(0.f);
    schedule(&OutOfEnergyPopup::updateEnergyTimer, 1.0f);
    BasePopUp::Open(std::move(selector));
}

void OutOfEnergyPopup::Close(Callback closeCallback, Callback closeEndCallback) {
    unschedule(&OutOfEnergyPopup::updateEnergyTimer);
    BasePopUp::Close(std::move(closeCallback), std::move(closeEndCallback));
}

void OutOfEnergyPopup::updateEnergyTimer(float /*dt*/) {
    // Fetched before the hearts are read, because this call can itself refill due hearts; the
    // check below then sees the new count.
    const std::string countdown = SharedMethods::getChallengeEnergyTimer();
    const bool full =
        puzzle::SharedMembers::getInstance()->GetEnergyCountOfRevovoRazuv() >= puzzle::CHALLENGE_MAX_ENERGY;
    setText(getChildByName("price_0"), full ? "FULL" : countdown);
}

void OutOfEnergyPopup::BuyEnergyButtonClicked(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
    // Touches during the popup's own animations are ignored, so a purchase cannot start while it
    // is still moving.
    if (!touchEnded(type) || getNumberOfRunningActions() > 0)
        return;
    WeakRef self(this);
    Wallet::getInstance()->BuyProduct(kHeartsProduct, [self](ECoinsPurchaseStatus status) {
        eng::Scene* running = eng::Director::getInstance()->getRunningScene();
        auto* popup = static_cast<OutOfEnergyPopup*>(self.get());
        if (!popup || !running || running->getChildrenCount() == 0)
            return;
        switch (status) {
            case COINS_PURCHASE_BOUGHT:
                // Sets the count to the maximum rather than adding to it, so hearts the player
                // already had are not stacked on top.
                puzzle::SharedMembers::getInstance()->SetEnergyCountOfRevovoRazuv(
                    puzzle::CHALLENGE_MAX_ENERGY);
                popup->CloseWithPresetCallback();
                break;
            case COINS_PURCHASE_NO_CONNECTION:
                popup->ShowError("No internet connection.",
                                 "Please check your internet \n connection and try again", false);
                break;
            case COINS_PURCHASE_NOT_ENOUGH_COINS:
                popup->GetCoins(false, 3, kHeartsPriceCoins, false);
                break;
        }
    });
}

void OutOfEnergyPopup::ShowVideoClicked(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
    if (!touchEnded(type))
        return;
    if (!ZintrelClient::ziHasInternetConnection()) {
        if (ErrorPopup* error = ErrorPopup::Create(parent_, "Failed to show video", "No internet connection",
                                                   nullptr, false, true)) {
            error->Open();
            error->release();
        }
        return;
    }
    // When consent has to be asked, the video starts from the answer's callback, and the return
    // keeps it from also starting now. The popup may close while the question is open, hence the
    // weak reference.
    GDPRPopup* consent = GDPRPopup::getInstance();
    if (parent_ && consent->shouldShowInnerTargetedGDPRPopup()) {
        WeakRef self(this);
        consent->createInnerTargetedGDPRPopup(parent_, false, EChallengeMap, nullptr, [self] {
            if (auto* popup = static_cast<OutOfEnergyPopup*>(self.get()))
                popup->playVideo();
        });
        return;
    }
    playVideo();
}

// Reached directly from the touch or through the consent callback, so the checks of
// ShowVideoClicked are already done.
void OutOfEnergyPopup::playVideo() {
    WeakRef self(this);
    VideoAds::getInstance()->Show(
        kVideoZone, kVideoType,
        [self] {
            if (auto* popup = static_cast<OutOfEnergyPopup*>(self.get()))
                popup->VideoAdCompleted(popup->videoButton_);
        },
        EChallengeMap);
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    // Marked as soon as the video is requested, whether or not it is watched to the end, and
    // written only the first time.
    if (!members->GetFTE(kVideoFirstTimeEvent))
        members->SaveFTE(kVideoFirstTimeEvent);
}

void OutOfEnergyPopup::VideoAdCompleted(eng::Ref* /*sender*/) {
    // Only a video that was not skipped pays a heart and counts toward the level's limit.
    if (!VideoAds::getInstance()->getSkiped()) {
        // Disabled while the popup closes and the heart is paid, then enabled again for the next
        // opening.
        if (videoButton_)
            videoButton_->setEnabled(false);
        CloseWithPresetCallback();
        puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
        // A heart never lifts the count past the most the pool holds.
        members->SetEnergyCountOfRevovoRazuv(
            std::min(puzzle::CHALLENGE_MAX_ENERGY, members->GetEnergyCountOfRevovoRazuv() + 1));
        ++videoHearts_;
        if (videoButton_)
            videoButton_->setEnabled(true);
    } else if (VideoAds::getInstance()->canShow(5) && videoButton_) {
        // After a skipped video the button comes back only if another video is ready; the popup
        // stays open either way.
        bindVideoButton();
        videoButton_->setTouchEnabled(true);
        videoButton_->setVisible(true);
    }
}
