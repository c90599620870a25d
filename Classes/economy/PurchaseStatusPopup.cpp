/*
 * Builds the purchase result popup in two stages and closes it on a finished tap. The static
 * Create allocates the object and passes it to the instance Create, which loads the layout, picks
 * the panel and binds the buttons; the parent then takes it as a child. Both buttons lead to
 * OkayClicked, which clears a tagged node from the parent before the popup closes.
 */
#include "economy/PurchaseStatusPopup.h"

#include "engine/base/Log.h"

PurchaseStatusPopup* PurchaseStatusPopup::Create(eng::Node* parent, bool success, Callback closeCallback,
                                                 bool flag1, bool flag2, PopupDirection direction) {
    auto* popup = new PurchaseStatusPopup();
    if (!popup->init() || !popup->Create(parent, success, "purchase_status.json", direction, "x_btn",
                                         std::move(closeCallback), flag1, flag2)) {
        // The failed object still holds its creation reference, so it is released here and not
        // left to autorelease.
        popup->release();
        return nullptr;
    }
    popup->autorelease();
    parent->addChild(popup, 100);
    return popup;
}

bool PurchaseStatusPopup::Create(eng::Node* parent, bool success, const std::string& layout,
                                 PopupDirection direction, const std::string& closeName,
                                 Callback closeCallback, bool /*flag1*/, bool /*flag2*/) {
    if (!parent || !BasePopUp::Create(parent, layout, direction, closeName, std::move(closeCallback), nullptr,
                                      false, true, false, false, eng::Vec2(), nullptr))
        return false;
    if (eng::ui::Widget* panel = getChildByName("succeed_panel"))
        panel->setVisible(success);
    if (eng::ui::Widget* panel = getChildByName("failed_panel"))
        panel->setVisible(!success);
    for (const char* name : {"ok_btn", "x_btn"}) {
        eng::ui::Widget* button = getChildByName(name);
        if (!button) {
            ENG_LOGW("economy", "purchase_status has no \"%s\"", name);
            // A missing button is logged and passed over, so the popup can still open with the
            // other one.
            continue;
        }
        button->setTouchEnabled(true);
        button->addTouchEventListener(
            [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) { OkayClicked(sender, type); });
    }
    setPopupParent(parent);
    return true;
}

void PurchaseStatusPopup::OkayClicked(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED)
        return;
    // The parent must be read before the close below, because closing takes the popup off it.
    if (eng::Node* parent = getParent()) {
        if (eng::Node* marker = parent->getChildByTag(kRemovedTag))
            parent->removeChild(marker, true);
    }
    CloseWithPresetCallback();
}
