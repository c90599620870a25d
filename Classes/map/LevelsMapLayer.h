#pragma once

#include "engine/scene/Layer.h"

namespace puzzle {

// The level map's layer: the one map layer that the loading screen builds and the rest of the run
// reuses. Code outside the map tells "the map is showing" by this type.
//
// Interim body: an empty layer with the share button slot that the share reward reads, and the
// social-login hooks as log lines; the map itself (sections, buttons, menus) is added to this
// same class.
//
// Ownership: an engine object owned by its scene (and by whoever keeps it). Game thread only.
class LevelsMapLayer : public eng::Layer {
public:
    static LevelsMapLayer* create();

    // The map's share button, or null when the map shows none. Not retained: the button is a
    // child of the map.
    eng::Node* getShareButton() const { return shareButton_; }
    void setShareButton(eng::Node* button) { shareButton_ = button; }

    // After a social login: the player's levels from the game server, and the friends' data.
    // Neither is built yet: each only logs.
    void LoadUserLevelsFromServer();
    void initFacebookData();

protected:
    LevelsMapLayer() = default;

private:
    eng::Node* shareButton_ = nullptr;
};

}  // namespace puzzle
