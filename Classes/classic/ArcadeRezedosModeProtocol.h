#pragma once

namespace classic {

// The arcade mode's two callbacks to its screen, each called right after the mode stores the new
// value. Borrowed by the mode. Game thread only.
class ArcadeRezedosModeProtocol {
public:
    virtual ~ArcadeRezedosModeProtocol() = default;
    virtual void MovesChanged(int moves) = 0;
    virtual void TimeChanged(int seconds) = 0;
};

}  // namespace classic
