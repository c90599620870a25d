#pragma once

#include <string>
#include <utility>
#include <vector>

// A weighted lottery of named gifts: each gift of weight w holds w + 1 tickets (none for a
// negative weight); a draw picks a ticket uniformly with rand().
//
// Ownership: a plain object (the level scene owns one). Threading: game thread only.
class GiftsManager {
public:
    GiftsManager() = default;
    virtual ~GiftsManager() = default;

    void AddGift(int weight, const std::string& name);
    // A chance of about n in 800 per call; false for n of 0 and beyond 800 (either sign).
    bool IsRandomGift(int n) const;
    // The name of a drawn gift; "" when no gift has a ticket.
    std::string GetRandomGift() const;

    const std::vector<int>& GetTickets() const { return tickets_; }
    const std::vector<std::pair<std::string, int>>& GetGifts() const { return gifts_; }

private:
    std::vector<int> tickets_;  // positions in gifts_
    std::vector<std::pair<std::string, int>> gifts_;
};
