/*
 * Shows how far the player has come through a row of deals and passes presses on their watch
 * buttons to one callback. The factory builds the layout and draws it with nothing earned. Later
 * calls redraw every deal from a single earned count, so the popup stores no progress of its own.
 * The watch callback must be bound before a press does anything.
 */
#include "boosts/SuperBoosterPopup.h"

#include "app/myutils.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"

SuperBoosterPopup* SuperBoosterPopup::Create(eng::Node* parent, const std::function<void()>& onClose,
                                             void** owner) {
    auto* popup = new SuperBoosterPopup();
    if (!popup->Create(parent, "super_booster_offer_popup.json", POPUP_HORIZONTAL, "x_btn", onClose, owner)) {
        // The new object still holds its first reference, so a failed build must give it back
        // here; a successful one hands it to the autorelease pool.
        popup->release();
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool SuperBoosterPopup::Create(eng::Node* parent, const char* layout, PopupDirection direction,
                               const char* closeButton, const std::function<void()>& onClose, void** owner) {
    if (!BasePopUp::Create(parent, layout, direction, closeButton, onClose,
                           reinterpret_cast<BasePopUp**>(owner), true, false, false, false, eng::Vec2(),
                           nullptr))
        return false;
    // The deals can be looked up only once the base class has built the layout, so the first
    // drawing comes after it.
    parent_ = parent;
    UpdatePopupWidgets(0);
    return true;
}

void SuperBoosterPopup::Closed() {
    BasePopUp::Closed();
}

void SuperBoosterPopup::Open(OpenSelector selector) {
    BasePopUp::Open(std::move(selector));
}

eng::ui::Widget* SuperBoosterPopup::GetDealNodeById(int id) const {
    return getChildByName(kDealPrefix + std::to_string(id));
}

void SuperBoosterPopup::UpdatePopupWidgets(int earned) {
    if (earned < 0 || earned > kDeals)
        return;
    for (int id = 1; id <= kDeals; ++id) {
        eng::ui::Widget* deal = GetDealNodeById(id);
        if (!deal)
            continue;
        // With earned = 1, deal 1 is dimmed to 200 and checked, deal 2 is bright with its button
        // enabled, and deal 3 is bright but its button is disabled.
        deal->setOpacity(earned < id ? 255 : kDoneOpacity);
        if (auto* watch = dynamic_cast<eng::ui::Widget*>(deal->getChildByName(kWatchButton)))
            watch->setEnabled(earned == id - 1);
        if (eng::Node* check = deal->getChildByName("check_mark"))
            check->setVisible(earned >= id);
    }
}

void SuperBoosterPopup::BindWatchBtns(std::function<void()> watch) {
    watch_ = std::move(watch);
    for (int id = 1; id <= kDeals; ++id) {
        eng::ui::Widget* deal = GetDealNodeById(id);
        if (auto* button =
                deal ? dynamic_cast<eng::ui::Widget*>(deal->getChildByName(kWatchButton)) : nullptr)
            button->addTouchEventListener(
                myutils::MakeTouchCallback(this, &SuperBoosterPopup::WatchBtnPressed));
    }
}

void SuperBoosterPopup::WatchBtnPressed(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
    if (type == eng::ui::Widget::TouchEventType::ENDED && watch_)
        watch_();
}

void SuperBoosterPopup::CloseWithDelay(std::function<void()> then, float delay) {
    // The delayed step reads this member when it runs, so a later call replaces what a pending
    // close hands over.
    delayedClose_ = std::move(then);
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(delay), eng::CallFunc::create([this] { Close(delayedClose_, nullptr); })}));
}
