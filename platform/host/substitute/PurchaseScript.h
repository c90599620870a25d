#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct cJSON;

namespace host {

// What a tester's host script says the desktop host's billing answers: each Buy takes the next
// entry of "purchases" (the last one repeating): its status ("bought", "failed", "cancelled",
// "restored" or "none" for no answer), sent `times` times with the same order id, the first after
// `delay` seconds; a scripted "product" or "order" replaces the bought product or the generated
// order id. "restore" answers a restore (true, false or "none"); "campaign" is the install
// campaign's name, sent once after the network-up notice. Without a script: "bought" once at once
// with a new order id; a restore answers true, or false offline; no campaign.
//
// Threading: read at load; answered on the game thread.
class PurchaseScript {
public:
    struct Purchase {
        int status = 3;  // the host's status number; -1 for no answer
        int times = 1;
        double delaySeconds = 0.0;
        std::optional<int> product;
        std::optional<std::string> order;
    };

    static bool owns(const std::string& key);
    // Reads the value of one key; false with `problem` set when it does not fit.
    bool read(const std::string& key, const cJSON* value, std::string& problem);

    // The answer of the next purchase (advances through the list).
    Purchase nextPurchase();
    // The restore's answer; none for "none". `offline` decides when nothing is scripted.
    std::optional<bool> restoreAnswer(bool offline) const;
    const std::optional<std::string>& campaign() const { return campaign_; }

private:
    static bool readPurchase(const cJSON* item, Purchase& purchase, std::string& problem);

    std::vector<Purchase> purchases_;
    size_t next_ = 0;
    enum class Restore { Unscripted, Succeeds, Fails, None } restore_ = Restore::Unscripted;
    std::optional<std::string> campaign_;
};

}  // namespace host
