#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace localserver {

// The server's "now": the system clock, or a set start that then moves with the system clock.
// Set it before the server starts; the handlers' threads then only read it.
class ServerClock {
public:
    // UTC "YYYY-MM-DDTHH:MM:SSZ" or decimal epoch seconds; nothing for anything else.
    static std::optional<int64_t> parseSeconds(const std::string& text);

    // Starts at `epochSeconds` from now on.
    void startAt(int64_t epochSeconds);
    int64_t nowMillis() const;

private:
    int64_t offsetMillis_ = 0;
};

}  // namespace localserver
