#pragma once

#include <string>

#include "popups/BasePopUp.h"

class LevelInitializer;

// Explains one special bubble: the layout "tutorial_<element name>.json" with a play button
// ("settings_btn") and an X. Also picks the element a level should teach.
//
// Ownership: Create returns an autoreleased popup (null when the layout is missing).
// Game thread only.
class ElementsTutorialPopup : public BasePopUp {
public:
    // The element names in the tutorial layouts, by EElementType; null outside 0..20.
    static const char* elementName(int element);

    static ElementsTutorialPopup* Create(eng::Node* parent, int element, PopupDirection direction,
                                         Callback closeCallback, bool flag, BasePopUp** owner);
    // The layout with its play button; `flag` is not used.
    virtual bool Create(eng::Node* parent, const std::string& layout, PopupDirection direction,
                        const std::string& cancelName, Callback closeCallback, bool flag, BasePopUp** owner);
    using BasePopUp::Create;

    void Open(OpenSelector selector = nullptr) override;
    void PlayButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    // The element to teach in `level`: the highest one (20 down to 0) the level has whose
    // tutorial was not shown; its shown flag is stored at once. -1 when none (nothing stored).
    static int getElementTypeForLevel(const LevelInitializer& level);

protected:
    ElementsTutorialPopup() = default;

private:
    eng::ui::Widget* playButton_ = nullptr;  // in the layout
};
