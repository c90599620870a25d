#pragma once

// The QA console's switch that makes the location answer read as California.
inline bool fakeCaliforniaLocation = false;

// The hidden QA console, off when the game starts.
//
// This body carries the cheats flag only; the console, its activation and its button are added
// to this same class.
//
// Ownership: a process-wide singleton created on first use. Threading: game thread only.
class NewQaPopup {
public:
    static NewQaPopup* getInstance();

    // True once the console has been switched on in this run.
    bool getCheatsActive() const { return cheatsActive_; }
    // The console's activation (and tests) switch it on.
    void setCheatsActive(bool active) { cheatsActive_ = active; }

private:
    NewQaPopup() = default;

    bool cheatsActive_ = false;
};
