#pragma once

#include <functional>

#include "popups/BasePopUp.h"

// The popup that refills the weekly events' hearts ("fill_lives_exit"): five hearts for coins, or
// one heart for a rewarded video, with the hearts countdown running while it is open.
//
// Ownership: autoreleased by Create; the event maps retain theirs, the level scene's parent owns
// its own. Game thread only.
class OutOfEnergyPopup : public BasePopUp {
public:
    // Builds the popup on `parent`; null when the layout cannot be loaded. `onClose` runs when the
    // popup closes; `owner`, when given, is cleared when it goes away.
    static OutOfEnergyPopup* Create(eng::Node* parent, const std::function<void()>& onClose,
                                    BasePopUp** owner = nullptr);

protected:
    OutOfEnergyPopup() = default;
};
