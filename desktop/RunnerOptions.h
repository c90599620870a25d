#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

// The desktop runner's command line.
struct RunnerOptions {
    bool headless = false;
    // Stop after this many frames; 0 runs until the window closes.
    unsigned long long frames = 0;
    eng::Size windowSize{720.f, 1280.f};
    std::string screenshot;
    // Writable data; empty means defaultDataDir().
    std::string dataDir;
    // Packaged assets; empty means none.
    std::string assetsDir;
    // The substitute host's scripted answers (JSON); empty means none.
    std::string hostScript;
    // Where the host's call log goes, one JSON object a line; empty means nowhere.
    std::string hostLog;
    // No network: the host never reports the network as up.
    bool offline = false;
    // The outside services' settings (JSON); empty means "services.json" beside the store, if any.
    std::string servicesFile;
    // Play the classic mode (a board double under the classic menu) in place of the splash.
    bool classic = false;
    // The level to start in place of the splash (1 and up); 0 starts as usual.
    int level = 0;
    // Scripted input and screenshots by frame (InputScript); empty means none.
    std::string script;
    // The game's clock at the first frame (milliseconds since the epoch); it then moves with the
    // frames. Empty follows the system clock.
    std::optional<int64_t> clockMillis;
    // Key-value store members written before the game starts (StorePreset); empty means none.
    std::string storeFile;
    // Where the store's entries are written when the run ends (StoreDump); empty means nowhere.
    std::string storeOutFile;

    // Null (with a message on stderr) for a bad command line.
    static std::optional<RunnerOptions> parse(const std::vector<std::string>& args);
    static const char* usage();
    // "YYYY-MM-DDTHH:MM:SSZ" (UTC) or whole seconds since the epoch, as milliseconds; empty for any
    // other text or a date before 1970.
    static std::optional<int64_t> parseClock(const std::string& text);
    // "<XDG_DATA_HOME>/bubbles", else "<HOME>/.local/share/bubbles", else "bubbles-data" in the
    // working directory (null or empty values count as unset).
    static std::string defaultDataDir(const char* xdgDataHome, const char* home);
};
