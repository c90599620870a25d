/*
 * Turns an input script's text into a checked list of commands, and a command back into short log
 * text. load() reads the whole file and hands it to parse(), which takes one line at a time: it
 * cuts the comment, splits the rest into words, checks the frame number and then the arguments of
 * the verb. The first bad line ends the parse with a null result and an error naming that line. A
 * script that is returned therefore has frames in non-decreasing order and touches in a valid
 * down, move, up sequence, so it can be walked from front to back without sorting.
 */
#include "InputScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// The first character must be a digit because strtoull itself skips leading blanks and accepts a
// sign, which would turn "-1" into a huge frame number.
bool parseFrame(const std::string& text, unsigned long long& out) {
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return false;
    // strtoull sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    out = std::strtoull(text.c_str(), &end, 10);
    // The end test refuses trailing characters, as in "12a".
    return errno == 0 && end && *end == '\0';
}

// Takes any form strtof reads as long as the whole word is used, so "12.5" and "1e2" both pass.
// There is no upper limit against the frame size here.
bool parseCoordinate(const std::string& text, float& out) {
    if (text.empty())
        return false;
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    // isfinite refuses "nan", "inf" and numbers too large for a float, which strtof returns as
    // infinity.
    return end && *end == '\0' && std::isfinite(out) && out >= 0.f;
}

// What follows the second word of `line` and the one blank after it, without trailing blanks.
std::string restAfterVerb(const std::string& line) {
    // Works on the raw line because the split into words loses inner blanks. For "12 type  a b"
    // the search stops at the first blank after "type", so the result is " a b" with the second
    // blank kept.
    size_t at = line.find_first_not_of(" \t");
    at = line.find_first_of(" \t", at);                                 // after the frame
    at = line.find_first_not_of(" \t", at);                             // the verb
    at = at == std::string::npos ? at : line.find_first_of(" \t", at);  // after the verb
    if (at == std::string::npos)
        return std::string();
    std::string rest = line.substr(at + 1);
    // The file is read in binary, so a line from a CRLF file still ends in "\r", which is trimmed
    // with the blanks.
    const size_t end = rest.find_last_not_of(" \t\r");
    // A rest made only of blanks becomes empty, which parse() reports as "type needs text".
    return end == std::string::npos ? std::string() : rest.substr(0, end + 1);
}

const char* kindName(InputScript::Kind kind) {
    switch (kind) {
        case InputScript::Kind::Down:
            return "down";
        case InputScript::Kind::Move:
            return "move";
        case InputScript::Kind::Up:
            return "up";
        case InputScript::Kind::Back:
            return "back";
        case InputScript::Kind::Menu:
            return "menu";
        case InputScript::Kind::Type:
            return "type";
        case InputScript::Kind::Enter:
            return "enter";
        case InputScript::Kind::Screenshot:
            return "screenshot";
        case InputScript::Kind::Quit:
            return "quit";
    }
    return "?";
}

}  // namespace

std::optional<InputScript> InputScript::parse(const std::string& text, const std::string& name,
                                              std::string& error) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    unsigned long long lastFrame = 0;
    bool touchDown = false;
    // Captures the line counter by reference, so the error names the line being read at the time
    // of the call. The returned nullopt converts to parse()'s result type.
    auto fail = [&](const std::string& reason) {
        error = name + ":" + std::to_string(number) + ": " + reason;
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        ++number;
        // The cut comes before any splitting and knows no quoting, so "5 type a#b" types just "a",
        // and a file name cannot contain "#".
        const size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> parts;
        for (std::string word; words >> word;) parts.push_back(word);
        if (parts.empty())
            continue;
        Command command;
        command.line = number;
        if (!parseFrame(parts[0], command.frame))
            return fail("bad frame number \"" + parts[0] + "\"");
        // Equal frames are allowed: several commands may share a frame and keep their file order.
        if (command.frame < lastFrame)
            return fail("frame " + parts[0] + " goes back");
        if (parts.size() < 2)
            return fail("missing command");
        const std::string& verb = parts[1];
        const size_t args = parts.size() - 2;
        if (verb == "down" || verb == "move" || verb == "up") {
            command.kind = verb == "down" ? Kind::Down : verb == "move" ? Kind::Move : Kind::Up;
            // The count is exact, so surplus words are refused as well as missing ones.
            if (args != 2 || !parseCoordinate(parts[2], command.x) || !parseCoordinate(parts[3], command.y))
                return fail(verb + " needs X Y");
            if (command.kind == Kind::Down) {
                if (touchDown)
                    return fail("down while a touch is down");
                touchDown = true;
            } else {
                if (!touchDown)
                    return fail(verb + " without down");
                // A move leaves the touch down; an up ends it, so the next touch command has to be
                // a down.
                if (command.kind == Kind::Up)
                    touchDown = false;
            }
        } else if (verb == "type") {
            command.kind = Kind::Type;
            command.text = restAfterVerb(line);
            if (command.text.empty())
                return fail("type needs text");
        } else if (verb == "back" || verb == "menu" || verb == "enter" || verb == "quit") {
            command.kind = verb == "back"    ? Kind::Back
                           : verb == "menu"  ? Kind::Menu
                           : verb == "enter" ? Kind::Enter
                                             : Kind::Quit;
            if (args != 0)
                return fail(verb + " takes no arguments");
        } else if (verb == "screenshot") {
            command.kind = Kind::Screenshot;
            // The name is a single word; one with blanks gives more than one argument and is
            // refused.
            if (args != 1)
                return fail("screenshot needs a file");
            command.file = parts[2];
        } else {
            return fail("unknown command \"" + verb + "\"");
        }
        lastFrame = command.frame;
        script.commands_.push_back(command);
    }
    return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ":0: cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file puts the output stream in a failed state, but its text is still empty and
    // parses to a script without commands.
    text << in.rdbuf();
    return parse(text.str(), path, error);
}

bool InputScript::hasScreenshots() const {
    for (const Command& command : commands_)
        if (command.kind == Kind::Screenshot)
            return true;
    return false;
}

std::string InputScript::describe(const Command& command) {
    std::string text = std::to_string(command.frame) + " " + kindName(command.kind);
    if (command.kind == Kind::Down || command.kind == Kind::Move || command.kind == Kind::Up) {
        char where[48];
        // %g prints at most six significant digits, such as 12.5 or 1e+06, so two numbers fit the
        // buffer with room to spare.
        std::snprintf(where, sizeof where, " %g %g", command.x, command.y);
        text += where;
    }
    if (command.kind == Kind::Screenshot)
        text += " " + command.file;
    if (command.kind == Kind::Type)
        text += " " + command.text;
    return text;
}
