#pragma once

#include <optional>
#include <string>
#include <vector>

// A scripted run of the desktop runner: input and screenshots by frame number.
//
// One command a line, "#" starts a comment, blank lines are skipped:
//   F down X Y | F move X Y | F up X Y   a touch at frame pixels X, Y from the top left
//   F back | F menu                      the back key / the menu key, pressed and released
//   F type TEXT                          the rest of the line typed into the edit box being edited
//   F enter                              the return key ends that box's editing
//   F screenshot FILE.png                frame F as drawn
//   F quit                               the run ends after frame F
// F counts frames from 0 and never decreases. A touch moves or ends only after it went down, and
// goes down only when none is down.
//
// Plain data; no threads.
class InputScript {
public:
    enum class Kind { Down, Move, Up, Back, Menu, Type, Enter, Screenshot, Quit };

    struct Command {
        unsigned long long frame = 0;
        Kind kind = Kind::Quit;
        float x = 0.f;     // frame pixels from the left
        float y = 0.f;     // frame pixels from the top
        std::string file;  // screenshot only
        std::string text;  // type only: the rest of the line after one blank, inner blanks kept
        int line = 0;
    };

    // The commands of `text` in file order; null with `error` set to "NAME:LINE: reason".
    static std::optional<InputScript> parse(const std::string& text, const std::string& name,
                                            std::string& error);
    // The same for the file at `path` (a missing or unreadable file is an error on line 0).
    static std::optional<InputScript> load(const std::string& path, std::string& error);

    const std::vector<Command>& commands() const { return commands_; }
    bool hasScreenshots() const;
    // A short description of a command for the log ("310 screenshot a.png").
    static std::string describe(const Command& command);

private:
    std::vector<Command> commands_;
};
