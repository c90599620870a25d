#pragma once

#include <functional>

// The server-clock keeper of the timed events: the time service's UTC milliseconds plus the
// device's zone offset, so event windows could be counted on a clock the player cannot set.
// Nothing in the game starts it; the events count on the device clock.
//
// Interim body: the request and the sum; the events' use of it is added to this same class.
//
// Ownership: a process-wide singleton created on first use. Threading: game thread only.
class ServerTimeManager {
public:
    static ServerTimeManager* getInstance();
    // Forgets the singleton and its time (tests).
    static void destroyInstance();

    // Asks the time service; `done` (optional) runs with the local server time in ms, 0 when the
    // service did not answer (the kept time is then unchanged).
    void RequestServerTime(std::function<void(unsigned long long)> done = nullptr);
    // The last local server time received, in ms; 0 before the first answer.
    unsigned long long GetServerTime() const { return serverTime_; }

private:
    ServerTimeManager() = default;

    unsigned long long serverTime_ = 0;
};
