#pragma once

#include <string>
#include <vector>

#include "host/HostValue.h"

namespace host {

// What the desktop does for a method beyond answering a value.
enum class DesktopAction {
    None,
    DataDirectory,  // answers the writable data directory
    NewUser,        // answers whether no store existed before this run
    PlaySound,      // plays (file, loop) through the engine's audio
    StopSound,      // stops one effect
    StopAllSounds,
    PauseAllSounds,
    ResumeAllSounds,
    PrintLog,              // writes "[tag] message" to stderr
    RateUsFinished,        // calls back the end of the rate-us flow
    InterstitialFinished,  // resets the interstitial time, then calls back the ad's end
    VideoFinished,         // calls back the video's end as the ad script says (completed after 1 s)
    ShareSheet,            // calls back a completed share when the ad script says so
    PurchaseCompleted,     // calls back the purchase of the product as bought
    RestoreCompleted,      // calls back the restore
    LoginFailed,           // calls back a failed social login
    ScheduleNotice,        // keeps the pending local notice (a same id replaces it)
    ClearNotices,          // removes the pending notices of one kind's id range
    ClearAllNotices,       // removes every pending notice
};

// One static host method the game may call, with what the desktop answers.
struct HostMethod {
    std::string className;
    std::string method;
    std::string signature;
    HostValue desktop;  // the desktop answer; monostate means the neutral value
    DesktopAction action = DesktopAction::None;
};

// Every static host method the game calls, by class.
const std::vector<HostMethod>& hostMethods();

}  // namespace host
