#pragma once

#include <functional>
#include <string>

#include "economy/IVideoAdsObserver.h"
#include "popups/BasePopUp.h"

// The bucket's deals popup ("super_booster_offer_popup"): three deals in a row ("deal_01" ..
// "deal_03"), each with a watch button ("watch_btn") and a check mark ("check_mark") for a deal
// already earned. It only shows and reports; the bucket counts videos and pays the deals.
//
// Ownership: an engine object made autoreleased by Create; the bucket retains it and removes it
// at the end of a level. Game thread only.
class SuperBoosterPopup : public BasePopUp, public IVideoAdsObserver {
public:
    static constexpr const char* kDealPrefix = "deal_0";
    static constexpr const char* kWatchButton = "watch_btn";
    static constexpr int kDeals = 3;
    // A dealt-out deal's opacity.
    static constexpr int kDoneOpacity = 200;

    // Built from "super_booster_offer_popup.json" on `parent` (direction 0, cancel "x_btn",
    // `onClose` as its close callback); null when the layout cannot be built. Not added to the
    // parent: it is attached when it opens.
    static SuperBoosterPopup* Create(eng::Node* parent, const std::function<void()>& onClose, void** owner);

    virtual void Closed();
    // The bucket receives the video result itself.
    void VideoAdCompleted(eng::Ref*) override {}
    virtual bool Create(eng::Node* parent, const char* layout, PopupDirection direction,
                        const char* closeButton, const std::function<void()>& onClose, void** owner);
    using BasePopUp::Create;
    void Open(OpenSelector selector = nullptr) override;

    // Draws the deals for 0..3 earned deals: only the next deal's watch button is enabled; earned
    // deals dim and show their check mark. Any other value changes nothing.
    void UpdatePopupWidgets(int earned);
    // "deal_01" .. "deal_03".
    eng::ui::Widget* GetDealNodeById(int id) const;
    // Every deal's watch button calls `watch` on a touch's end.
    void BindWatchBtns(std::function<void()> watch);
    void WatchBtnPressed(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // Closes after `delay` seconds, handing `then` to the close.
    void CloseWithDelay(std::function<void()> then, float delay);
    void ShowVideoClicked(eng::Ref*, eng::ui::Widget::TouchEventType) {}

    eng::Node* getParentNode() const { return parent_; }

private:
    SuperBoosterPopup() = default;

    std::function<void()> watch_;
    std::function<void()> delayedClose_;
    eng::Node* parent_ = nullptr;  // not retained: the popup lives on it
};
