#pragma once

#include <functional>
#include <string>

#include "popups/BasePopUp.h"

// Tells the player whether a store purchase succeeded ("succeed_panel") or failed
// ("failed_panel"), from the layout "purchase_status"; "ok_btn" and "x_btn" close it and run the
// close callback.
//
// Ownership: an engine object owned by its parent once added (depth 100); it records the parent
// without holding it (the parent owns it: a reference back would keep both alive for ever).
// Threading: game thread only.
class PurchaseStatusPopup : public BasePopUp {
public:
    // The tag of a node of the parent that the OK button removes.
    static constexpr int kRemovedTag = 1121212123;

    // Builds the popup on `parent` and adds it at depth 100; null when it cannot be built. The two
    // flags are not read.
    static PurchaseStatusPopup* Create(eng::Node* parent, bool success, Callback closeCallback, bool flag1,
                                       bool flag2, PopupDirection direction);
    bool Create(eng::Node* parent, bool success, const std::string& layout, PopupDirection direction,
                const std::string& closeName, Callback closeCallback, bool flag1, bool flag2);
    using BasePopUp::Create;

    void OkayClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

private:
    PurchaseStatusPopup() = default;
};
