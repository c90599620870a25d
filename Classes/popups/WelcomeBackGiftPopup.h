#pragma once

#include "engine/base/Ref.h"
#include "engine/ui/Widget.h"
#include "popups/ELayersType.h"

class BasePopUp;

// Coins for a player who comes back through a welcome-back notification: the host says how many
// days the notification stood for, which sets the gift (10 coins; 25 for 8 or 15 days; 50 for
// 21), and a popup ("welcome_back_popup") pays it on collect, on X or on the back key, once.
// No scene shows it yet: a scene asks shouldOpenWelcomeBackNotification, then
// showWelcomeBackGiftPopup.
//
// Ownership: a process-wide engine object created on first use; it keeps its popup (a child of
// the parent it was shown on). Threading: game thread only.
class WelcomeBackGiftPopup : public eng::Ref {
public:
    static WelcomeBackGiftPopup* getInstance();
    // Drops the instance and its popup (tests).
    static void destroyInstance();

    // The days of the notification that opened the app; 0 when none.
    int getIfFromWelcomeBackNotification() const;
    // Reads the day count and chooses the gift; false for no notification or once shown.
    bool shouldOpenWelcomeBackNotification(eng::Ref* scene);
    // Builds the popup once (a child of `parent` at z-order 105) and queues it for `layerType`.
    void showWelcomeBackGiftPopup(eng::Node* parent, ELayersType layerType);
    void collectClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // The popup queue's per-frame check.
    void update(float dt);

    int getGift() const { return gift_; }
    BasePopUp* getPopup() const { return popup_.get(); }

private:
    WelcomeBackGiftPopup() = default;

    void payGift() const;

    eng::RefPtr<BasePopUp> popup_;
    eng::ui::Widget* collectButton_ = nullptr;
    int gift_ = 0;
    int days_ = 0;
    bool shown_ = false;
};
