#pragma once

#include "engine/base/Ref.h"

namespace classic {

class RezedosAlgorithm;

// What the classic in-game menu needs of a running mode for its laser guide: the path algorithm
// and whether a shot is under way or the game has ended. Reference counted; game thread only.
class MenuRezedosMode : public eng::Ref {
public:
    // Owned by the mode; never null.
    virtual RezedosAlgorithm* GetPathAlgorithm() const = 0;
    virtual bool IsBusy() const = 0;
    virtual bool IsGameEnded() const = 0;
};

}  // namespace classic
