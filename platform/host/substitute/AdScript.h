#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct cJSON;

namespace host {

// What a tester's host script says the desktop host does with ads: how each rewarded video ends
// ("videos", used in turn per Show, the last one repeating), whether videos are available at all
// ("videoAvailable"), whether interstitials show ("interstitials") and whether the share sheet
// completes ("share"). Without a script: every video completes once after a second, videos are
// available, interstitials show and a share does not complete.
//
// Threading: read at load; answered on the game thread.
class AdScript {
public:
    enum class Result { Completed, Skipped, None };
    struct Video {
        Result result = Result::Completed;
        double delaySeconds = 1.0;
        int times = 1;  // the same report this many times
    };

    // Whether `key` is one of the script's ad keys.
    static bool owns(const std::string& key);
    // Reads the value of one ad key; false with `problem` set when it does not fit.
    bool read(const std::string& key, const cJSON* value, std::string& problem);

    // How the next video ends (advances through the list).
    Video nextVideo();
    bool videoAvailable() const { return videoAvailable_; }
    bool interstitialsShown() const { return interstitialsShown_; }
    bool shareCompletes() const { return shareCompletes_; }

private:
    static bool readVideo(const cJSON* item, Video& video, std::string& problem);

    std::vector<Video> videos_;
    size_t nextVideo_ = 0;
    bool videoAvailable_ = true;
    bool interstitialsShown_ = true;
    bool shareCompletes_ = false;
};

}  // namespace host
