#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/HostValue.h"

struct cJSON;

namespace host {

// What a tester's host script says the cross-promotion bridge holds: one offer,
// "promotion": {"name": text, "link": text, "picture": path, "units": [text, ...]}, "picture"
// and "units" optional. The offer is what the bridge answers when the game resumes, its picture
// the file's bytes; hasAdForUnit is true for the listed units. The picture is read and checked
// at load: a file that is missing, too large or no PNG/JPEG is a logged line and an offer
// without a picture. Without a script the bridge holds no offer.
//
// Threading: read at load; answered on the game thread.
class PromotionScript {
public:
    // Picture files above this are refused unread.
    static constexpr size_t kMaxPictureBytes = 4u << 20;

    static bool owns(const std::string& key) { return key == "promotion"; }
    // Reads the key's value; a relative picture path is taken from `baseDir`. False with
    // `problem` set when the value does not fit (a bad picture file does not make it fail).
    bool read(const cJSON* value, const std::string& baseDir, std::string& problem);

    bool hasOffer() const { return offer_ != nullptr; }
    bool hasAdForUnit(const std::string& unit) const;
    // The bridge's offer object (shared, not to be changed); null without an offer.
    std::shared_ptr<HostObject> offer() const { return offer_; }

private:
    std::shared_ptr<HostObject> offer_;
    std::vector<std::string> units_;
};

}  // namespace host
