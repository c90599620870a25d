#pragma once

// The kind of main scene a popup queue belongs to.
enum ELayersType {
    // The current scene (accepted by PushToFront and PushImmediately; ignored by Push).
    ECurrentLayer = 0,
    ELevelsMap = 1,      // puzzle::LevelsMapLayer
    EWelcomeScreen = 2,  // classic::WelcomeScreen, the loading scene
    EArcadeLevel = 3,    // puzzle::ArcadeLevelLayer, the level scene
    EClassicMenu = 4,    // the classic mode's menu
    EChallengeMap = 5,   // the Revovo Razuv event map
    EZavaviRiraMap = 6,  // the Zavavi Rira event map
    // Named in log lines only; nothing passes it.
    EArcadeMap = 7,
};
