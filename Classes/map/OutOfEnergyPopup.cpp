#include "map/OutOfEnergyPopup.h"

#include "engine/base/Log.h"

OutOfEnergyPopup* OutOfEnergyPopup::Create(eng::Node* parent, const std::function<void()>& onClose,
                                           BasePopUp** owner) {
    auto* popup = new OutOfEnergyPopup();
    if (!popup->BasePopUp::Create(parent, "fill_lives_exit.json", POPUP_HORIZONTAL, "x_btn", onClose, owner,
                                  false, false, true, false, eng::Vec2(), nullptr)) {
        ENG_LOGW("map", "the out-of-hearts popup cannot be built");
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}
