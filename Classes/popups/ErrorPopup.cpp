/*
 * Builds the message box from its layout, gives OK its own way to close it with the stored
 * callback, and fills in the texts. A missing button or text is only logged, so the box can still
 * be shown; a failed load gives null. The title is scaled after its text is set, because the scale
 * comes from the measured text.
 */
#include "popups/ErrorPopup.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "popups/WidgetText.h"

ErrorPopup* ErrorPopup::Create(eng::Node* parent, const std::string& title, const std::string& message,
                               Callback okCallback, bool attachOnOpen, bool destroyOnClose) {
    auto* popup = new ErrorPopup();
    // The base class is named because the static Create here hides the inherited one.
    if (!popup->init() || !popup->BasePopUp::Create(parent, "error_popup.json", POPUP_VERTICAL, "x_btn",
                                                    std::move(okCallback), nullptr, attachOnOpen,
                                                    destroyOnClose, false, false, eng::Vec2(), nullptr)) {
        popup->release();
        return nullptr;
    }
    if (!attachOnOpen && parent)
        parent->addChild(popup, 100);
    if (eng::ui::Widget* ok = popup->getChildByName("ok_btn"))
        ok->addTouchEventListener([popup](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            popup->okButtonClicked(sender, type);
        });
    else
        ENG_LOGW("popups", "error_popup has no \"ok_btn\"; only X and the back key close it");
    fitTitle(popup->getChildByName("error_title"), title);
    if (!setWidgetText(popup->getChildByName("error_info"), message))
        ENG_LOGW("popups", "error_popup has no text \"error_info\"");
    return popup;
}

void ErrorPopup::ResizeThePopupDueToLackOfZirir(float /*widthMargin*/, float /*heightMargin*/) {
    BasePopUp::ResizeThePopupDueToLackOfZirir(0.f, 0.f);
}

void ErrorPopup::okButtonClicked(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
    if (type == eng::ui::Widget::TouchEventType::ENDED)
        CloseWithPresetCallback();
}

void ErrorPopup::fitTitle(eng::ui::Widget* titleWidget, const std::string& title) {
    if (!setWidgetText(titleWidget, title)) {
        ENG_LOGW("popups", "error_popup has no text \"error_title\"");
        return;
    }
    const eng::Node* holder = titleWidget->getParent();
    const eng::Size text = titleWidget->getContentSize();
    if (!holder || text.width <= 0 || text.height <= 0)
        return;
    const eng::Size room = holder->getContentSize();
    // The smaller ratio wins, so both limits hold. In a 1000 by 800 parent, a 500 by 80 title gets
    // min(400 / 500, 48 / 80) = 0.6.
    titleWidget->setScale(std::min(0.4f * room.width / text.width, 0.06f * room.height / text.height));
    // Measures one capital at the new scale, since the bounding box includes the scale and the
    // content size does not, then puts the title back. A letter 30 high lifts it by 15.
    setWidgetText(titleWidget, "E");
    const float letterHeight = titleWidget->getBoundingBox().size.height;
    setWidgetText(titleWidget, title);
    titleWidget->setAnchorPoint(eng::Vec2(0.f, 0.5f));
    titleWidget->setPositionY(titleWidget->getPositionY() + letterHeight / 2);
}
