/*
 * Runs a weighted draw by repeating each gift's index once per ticket, so one uniform pick honours
 * the weights.
 */
#include "economy/GiftsManager.h"

#include <cstdlib>

void GiftsManager::AddGift(int weight, const std::string& name) {
    gifts_.emplace_back(name, weight);
    if (weight < 0)
        return;
    const int position = static_cast<int>(gifts_.size()) - 1;
    tickets_.insert(tickets_.end(), static_cast<size_t>(weight) + 1, position);
}

bool GiftsManager::IsRandomGift(int n) const {
    // Beyond 800 either way the divisor would be 0.
    if (n == 0 || 800 / n == 0)
        return false;
    // Integer division rounds the odds: n of 100 gives 1 in 8, but 300 gives 1 in 2.
    return std::rand() % (800 / n) == 0;
}

std::string GiftsManager::GetRandomGift() const {
    if (tickets_.empty())
        return "";
    const int ticket = tickets_[static_cast<size_t>(std::rand()) % tickets_.size()];
    return gifts_[static_cast<size_t>(ticket)].first;
}
