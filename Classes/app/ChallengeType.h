#pragma once

// The weekly events. Revovo Razuv is played in game mode 2, Zavavi Rira in game mode 3; only
// SharedMethods::getNameOfCurrentChallenge answers CHALLENGE_NONE (no event open now).
enum ChallengeType {
    CHALLENGE_REVOVO_RAZUV = 0,
    CHALLENGE_ZAVAVI_RIRA = 1,
    CHALLENGE_NONE = 2,
};
