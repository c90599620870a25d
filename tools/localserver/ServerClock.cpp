/*
 * Gives the server's time as the system clock plus a fixed offset, 0 until startAt() sets it, and
 * parses the start time.
 */
#include "ServerClock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace localserver {
namespace {

int64_t systemMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

std::optional<int64_t> ServerClock::parseSeconds(const std::string& text) {
    // Twelve digits at most, so neither stoll nor the later times 1000 can overflow.
    if (!text.empty() && text.size() <= 12 && text.find_first_not_of("0123456789") == std::string::npos)
        return std::stoll(text);
    std::tm parts{};
    char zone = 0;
    int used = 0;
    // %n adds nothing to sscanf's count of 7; it shows that all 20 characters were read.
    if (text.size() != 20 ||
        std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%n", &parts.tm_year, &parts.tm_mon,
                    &parts.tm_mday, &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &zone, &used) != 7 ||
        zone != 'Z' || used != 20)
        return std::nullopt;
    if (parts.tm_mon < 1 || parts.tm_mon > 12 || parts.tm_mday < 1 || parts.tm_mday > 31 ||
        parts.tm_hour > 23 || parts.tm_min > 59 || parts.tm_sec > 60)
        return std::nullopt;
    // tm counts years from 1900 and months from 0: 2024-03 becomes 124 and 2.
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    return static_cast<int64_t>(timegm(&parts));
}

void ServerClock::startAt(int64_t epochSeconds) {
    offsetMillis_ = epochSeconds * 1000 - systemMillis();
}

int64_t ServerClock::nowMillis() const {
    return systemMillis() + offsetMillis_;
}

}  // namespace localserver
