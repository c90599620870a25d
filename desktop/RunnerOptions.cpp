/*
 * Reads the command line into a RunnerOptions, with helpers that turn text into counts, sizes and
 * a clock time. parse() walks the arguments once; an option with a value pulls in the next
 * argument and so moves the walk on by one. Each branch reports through the same flag, so a
 * missing value, a malformed one and an unknown option all end in the same message and a null
 * result. Paths are stored as text and not opened here.
 */
#include "RunnerOptions.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace {

// Digits only; a number beyond an unsigned long long is refused, not saturated.
bool parseCount(const std::string& text, unsigned long long& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const char* end = text.data() + text.size();
    // The number is refused unless from_chars uses the whole text; when it is out of range, `out`
    // keeps its old value.
    const auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

// Splits at the first "x": "720x1280" gives 720 and 1280, while "720x12x8" leaves "12x8", which
// parseCount() refuses. `out` is written only when both sides pass.
bool parseSize(const std::string& text, eng::Size& out) {
    const size_t x = text.find('x');
    unsigned long long w = 0, h = 0;
    if (x == std::string::npos || !parseCount(text.substr(0, x), w) || !parseCount(text.substr(x + 1), h))
        return false;
    // Whole numbers up to this limit are exact as floats, so the casts below lose nothing.
    if (w == 0 || h == 0 || w > 16384 || h > 16384)
        return false;
    out = eng::Size(static_cast<float>(w), static_cast<float>(h));
    return true;
}

}  // namespace

// Text made only of digits is taken as seconds, so "86400" gives 86400000. A digit string too long
// for parseCount() falls through and then fails the date pattern.
std::optional<int64_t> RunnerOptions::parseClock(const std::string& text) {
    unsigned long long seconds = 0;
    if (parseCount(text, seconds)) {
        // The limit also keeps the multiplication by 1000 well inside an int64_t.
        if (seconds > 253402300799ull)  // beyond the year 9999
            return std::nullopt;
        return static_cast<int64_t>(seconds) * 1000;
    }
    // Exactly "YYYY-MM-DDTHH:MM:SSZ".
    static constexpr char kPattern[] = "dddd-dd-ddTdd:dd:ddZ";
    // sizeof counts the terminating null, hence the minus one: the text must have exactly 20
    // characters.
    if (text.size() != sizeof kPattern - 1)
        return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        // "d" in the pattern stands for any digit and other characters must match exactly. This
        // check has to come before field(), because std::stoi throws on text that is not a number.
        if (kPattern[i] == 'd' ? !digit : text[i] != kPattern[i])
            return std::nullopt;
    }
    auto field = [&](size_t at, size_t length) { return std::stoi(text.substr(at, length)); };
    std::tm date{};
    // std::tm counts years from 1900 and months from 0, so 2024-03-05 is stored as 124, 2 and 5.
    date.tm_year = field(0, 4) - 1900;
    date.tm_mon = field(5, 2) - 1;
    date.tm_mday = field(8, 2);
    date.tm_hour = field(11, 2);
    date.tm_min = field(14, 2);
    date.tm_sec = field(17, 2);
    // The copy must be made before timegm(), which rewrites `date` in place. "2023-02-29" comes
    // back as 1 March, so month 2 differs from the 1 asked for and the date is refused.
    const std::tm asked = date;
    const std::time_t utc = timegm(&date);
    // timegm normalises out-of-range fields (month 13, day 32): such a date is refused.
    if (utc < 0 || date.tm_mon != asked.tm_mon || date.tm_mday != asked.tm_mday ||
        date.tm_hour != asked.tm_hour || date.tm_min != asked.tm_min || date.tm_sec != asked.tm_sec)
        return std::nullopt;
    return static_cast<int64_t>(utc) * 1000;
}

const char* RunnerOptions::usage() {
    return "usage: bubbles [--headless] [--frames N] [--size WxH] [--screenshot FILE.png]\n"
           "               [--data-dir DIR] [--assets DIR] [--host FILE.json] [--host-log FILE]\n"
           "               [--offline] [--services FILE.json] [--level N] [--script FILE]\n"
           "               [--classic] [--clock TIME] [--store FILE.json] [--store-out FILE.json]\n";
}

std::string RunnerOptions::defaultDataDir(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && *xdgDataHome)
        return std::string(xdgDataHome) + "/bubbles";
    if (home && *home)
        return std::string(home) + "/.local/share/bubbles";
    return "bubbles-data";
}

// A repeated option keeps its last value.
std::optional<RunnerOptions> RunnerOptions::parse(const std::vector<std::string>& args) {
    RunnerOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Advances the loop's own index, so the value is not read again as an option. It is taken
        // whatever it looks like: "--script --offline" names a file "--offline".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        std::string text;
        bool ok = true;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            ok = value(text) && parseCount(text, options.frames);
        } else if (arg == "--size") {
            ok = value(text) && parseSize(text, options.windowSize);
        } else if (arg == "--screenshot") {
            ok = value(options.screenshot);
        } else if (arg == "--data-dir") {
            ok = value(options.dataDir);
        } else if (arg == "--assets") {
            ok = value(options.assetsDir);
        } else if (arg == "--host") {
            ok = value(options.hostScript);
        } else if (arg == "--host-log") {
            ok = value(options.hostLog);
        } else if (arg == "--offline") {
            options.offline = true;
        } else if (arg == "--services") {
            ok = value(options.servicesFile);
        } else if (arg == "--classic") {
            options.classic = true;
        } else if (arg == "--level") {
            unsigned long long level = 0;
            // The range test keeps the cast below within an int; when it fails, the whole result
            // is discarded.
            ok = value(text) && parseCount(text, level) && level >= 1 && level <= 100000;
            options.level = static_cast<int>(level);
        } else if (arg == "--script") {
            ok = value(options.script);
        } else if (arg == "--clock") {
            ok = value(text) && (options.clockMillis = parseClock(text)).has_value();
        } else if (arg == "--store") {
            ok = value(options.storeFile);
        } else if (arg == "--store-out") {
            ok = value(options.storeOutFile);
        } else {
            ok = false;
        }
        if (!ok) {
            // `arg` still refers to the option itself after value() has moved the index, so the
            // message names the option and not its value.
            std::fprintf(stderr, "bubbles: bad argument \"%s\"\n%s", arg.c_str(), usage());
            return std::nullopt;
        }
    }
    return options;
}
