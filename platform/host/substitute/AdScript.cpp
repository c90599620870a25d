/*
 * Turns the ad keys of a host script into stored answers about videos, interstitials and sharing.
 * The script is read key by key, each value is checked before it is stored, and a refusal explains
 * itself in `problem`. Later queries see the stored state, and only the video list moves on as it
 * is asked.
 */
#include "host/substitute/AdScript.h"

#include <cjson/cJSON.h>

namespace host {
namespace {

// Leaves `result` untouched on refusal, so readVideo can try the same item as a word and then as
// an object. A null item is refused too, which covers an object without "result".
bool readResult(const cJSON* item, AdScript::Result& result) {
    if (!cJSON_IsString(item))
        return false;
    const std::string text = item->valuestring;
    if (text == "completed")
        result = AdScript::Result::Completed;
    else if (text == "skipped")
        result = AdScript::Result::Skipped;
    else if (text == "none")
        result = AdScript::Result::None;
    else
        return false;
    return true;
}

// "shown" | "none" or "completed" | "none": true for the first word.
bool readSwitch(const cJSON* item, const char* on, bool& value) {
    if (!cJSON_IsString(item))
        return false;
    const std::string text = item->valuestring;
    if (text != on && text != "none")
        return false;
    value = text == on;
    return true;
}

}  // namespace

bool AdScript::owns(const std::string& key) {
    return key == "videos" || key == "videoAvailable" || key == "interstitials" || key == "share";
}

// A bare word sets only the ending and keeps the default delay and count: "skipped" means skipped,
// 1 s, once.
bool AdScript::readVideo(const cJSON* item, Video& video, std::string& problem) {
    if (readResult(item, video.result))
        return true;
    if (!cJSON_IsObject(item) ||
        !readResult(cJSON_GetObjectItemCaseSensitive(item, "result"), video.result)) {
        problem =
            "a video is \"completed\", \"skipped\", \"none\" or {\"result\": ..., \"delay\": s, \"times\": "
            "n}";
        return false;
    }
    if (const cJSON* delay = cJSON_GetObjectItemCaseSensitive(item, "delay")) {
        if (!cJSON_IsNumber(delay) || delay->valuedouble < 0.0 || delay->valuedouble > 3600.0) {
            problem = "a video's \"delay\" is a number of seconds from 0 to 3600";
            return false;
        }
        video.delaySeconds = delay->valuedouble;
    }
    if (const cJSON* times = cJSON_GetObjectItemCaseSensitive(item, "times")) {
        // The range test comes before the cast, so the cast cannot overflow. A fraction fails the
        // comparison: 2.5 casts to 2, which differs.
        if (!cJSON_IsNumber(times) || times->valuedouble < 1.0 || times->valuedouble > 100.0 ||
            times->valuedouble != static_cast<int>(times->valuedouble)) {
            problem = "a video's \"times\" is a whole number from 1 to 100";
            return false;
        }
        video.times = static_cast<int>(times->valuedouble);
    }
    return true;
}

bool AdScript::read(const std::string& key, const cJSON* value, std::string& problem) {
    if (key == "videos") {
        if (!cJSON_IsArray(value) || cJSON_GetArraySize(value) == 0) {
            problem = "\"videos\" must be a list of at least one video";
            return false;
        }
        // Videos are gathered in a local list, so one bad entry leaves the earlier list and
        // position in force.
        std::vector<Video> videos;
        const cJSON* item = nullptr;
        cJSON_ArrayForEach(item, value) {
            Video video;
            if (!readVideo(item, video, problem))
                return false;
            videos.push_back(video);
        }
        videos_ = std::move(videos);
        // The position must restart with the new list, since the old index could lie beyond a
        // shorter one.
        nextVideo_ = 0;
        return true;
    }
    if (key == "videoAvailable") {
        if (!cJSON_IsBool(value)) {
            problem = "\"videoAvailable\" must be true or false";
            return false;
        }
        videoAvailable_ = cJSON_IsTrue(value) != 0;
        return true;
    }
    if (key == "interstitials") {
        if (!readSwitch(value, "shown", interstitialsShown_)) {
            problem = "\"interstitials\" must be \"shown\" or \"none\"";
            return false;
        }
        return true;
    }
    if (key == "share") {
        if (!readSwitch(value, "completed", shareCompletes_)) {
            problem = "\"share\" must be \"completed\" or \"none\"";
            return false;
        }
        return true;
    }
    problem = "\"" + key + "\" is no ad key";
    return false;
}

AdScript::Video AdScript::nextVideo() {
    if (videos_.empty())
        return Video{};
    const Video video = videos_[nextVideo_];
    // The index stops at the last entry and so stays in range: with two videos, three calls give
    // the first, the second and the second again.
    if (nextVideo_ + 1 < videos_.size())
        ++nextVideo_;
    return video;
}

}  // namespace host
