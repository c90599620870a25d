#pragma once

#include "engine/base/Ref.h"

// The host's play-games connection and app-update flow.
//
// Ownership: a process-wide singleton created on first use. Threading: game thread only. Its only
// lasting state is the settings value "IsFirstGoogleConnect".
class GooglePlayServices : public eng::Ref {
public:
    static GooglePlayServices* getInstance();

    // Asks the host to check for an app update.
    void updateApp();
    // Once per installation: while "IsFirstGoogleConnect" (default true) holds, stores false and
    // asks the host to connect the game services.
    void connnect();

private:
    GooglePlayServices() = default;
};
