/*
 * Reads scripted purchase outcomes, the restore answer and the campaign text, and gives them back
 * on request. Purchases are checked field by field into a temporary list that replaces the stored
 * one only when every entry fits. They are then handed out in order, while the restore answer can
 * also depend on being offline.
 */
#include "host/substitute/PurchaseScript.h"

#include <cjson/cJSON.h>

#include <array>
#include <utility>

namespace host {
namespace {

// Pairs each status word of the script with the number stored in the purchase; a word outside this
// table is refused.
constexpr std::array<std::pair<const char*, int>, 5> kStatuses = {
    {{"bought", 3}, {"failed", 1}, {"cancelled", 2}, {"restored", 4}, {"none", -1}}};

// A whole number of `item` within [low, high].
bool wholeIn(const cJSON* item, double low, double high, int& out) {
    // Bounds are tested before the cast to keep it within int. With limits 1 and 100, 7 passes,
    // 7.5 fails as it casts to 7, and `out` changes only on success.
    if (!cJSON_IsNumber(item) || item->valuedouble < low || item->valuedouble > high ||
        item->valuedouble != static_cast<int>(item->valuedouble))
        return false;
    out = static_cast<int>(item->valuedouble);
    return true;
}

}  // namespace

bool PurchaseScript::owns(const std::string& key) {
    return key == "purchases" || key == "restore" || key == "campaign";
}

bool PurchaseScript::readPurchase(const cJSON* item, Purchase& purchase, std::string& problem) {
    // The message is set up front so that each early return carries it; success clears it at the
    // end.
    problem =
        "a purchase is {\"status\": \"bought\" | \"failed\" | \"cancelled\" | \"restored\" | \"none\", "
        "\"times\": 1-100, \"delay\": 0-3600 s, \"product\": 0-59, \"order\": text}";
    if (!cJSON_IsObject(item))
        return false;
    const cJSON* field = nullptr;
    cJSON_ArrayForEach(field, item) {
        const std::string name = field->string ? field->string : "";
        // Stays false for an unknown name or a wrong type, so a misspelled field refuses the whole
        // purchase. An empty object has no field to fail and keeps the defaults.
        bool fits = false;
        if (name == "status" && cJSON_IsString(field)) {
            for (const auto& [text, status] : kStatuses) {
                if (text == std::string(field->valuestring)) {
                    purchase.status = status;
                    fits = true;
                }
            }
        } else if (name == "times") {
            fits = wholeIn(field, 1, 100, purchase.times);
        } else if (name == "delay" && cJSON_IsNumber(field)) {
            // Stored before its range is known; that is harmless because read() drops the purchase
            // on refusal.
            purchase.delaySeconds = field->valuedouble;
            fits = purchase.delaySeconds >= 0.0 && purchase.delaySeconds <= 3600.0;
        } else if (name == "product") {
            int product = 0;
            fits = wholeIn(field, 0, 59, product);
            purchase.product = product;
        } else if (name == "order" && cJSON_IsString(field)) {
            purchase.order = std::string(field->valuestring);
            fits = true;
        }
        if (!fits)
            return false;
    }
    problem.clear();
    return true;
}

bool PurchaseScript::read(const std::string& key, const cJSON* value, std::string& problem) {
    if (key == "purchases") {
        if (!cJSON_IsArray(value) || cJSON_GetArraySize(value) == 0) {
            problem = "\"purchases\" must be a list of at least one purchase";
            return false;
        }
        std::vector<Purchase> purchases;
        const cJSON* item = nullptr;
        cJSON_ArrayForEach(item, value) {
            Purchase purchase;
            if (!readPurchase(item, purchase, problem))
                return false;
            purchases.push_back(std::move(purchase));
        }
        purchases_ = std::move(purchases);
        // Restarts at the first entry, as the old position may not exist in the new list.
        next_ = 0;
        return true;
    }
    if (key == "restore") {
        if (cJSON_IsBool(value))
            restore_ = cJSON_IsTrue(value) ? Restore::Succeeds : Restore::Fails;
        else if (cJSON_IsString(value) && std::string(value->valuestring) == "none")
            restore_ = Restore::None;
        else {
            problem = "\"restore\" must be true, false or \"none\"";
            return false;
        }
        return true;
    }
    if (key == "campaign" && cJSON_IsString(value)) {
        campaign_ = std::string(value->valuestring);
        return true;
    }
    // A campaign that is not a text also ends up here, hence the two messages.
    problem = key == "campaign" ? "\"campaign\" must be a text" : "\"" + key + "\" is no purchase key";
    return false;
}

PurchaseScript::Purchase PurchaseScript::nextPurchase() {
    if (purchases_.empty())
        return Purchase{};
    const Purchase purchase = purchases_[next_];
    // Stops at the last entry, which then repeats; an empty list gives a default purchase each
    // time.
    if (next_ + 1 < purchases_.size())
        ++next_;
    return purchase;
}

// A scripted answer wins over `offline`, and null stands for no answer at all. Unscripted, a
// restore succeeds exactly when not offline.
std::optional<bool> PurchaseScript::restoreAnswer(bool offline) const {
    switch (restore_) {
        case Restore::Succeeds:
            return true;
        case Restore::Fails:
            return false;
        case Restore::None:
            return std::nullopt;
        case Restore::Unscripted:
            break;
    }
    return !offline;
}

}  // namespace host
