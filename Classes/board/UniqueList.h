#pragma once

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <vector>

// Small list and pool helpers shared by the puzzle and the classic boards. Game thread (the pick
// draws from rand()).

// Appends `item` unless the list holds it; true when appended.
template <class T>
bool AddUnique(std::vector<T>& list, const T& item) {
    if (std::find(list.begin(), list.end(), item) != list.end())
        return false;
    list.push_back(item);
    return true;
}

// Removes the first `item`, keeping the order of the rest; true when found.
template <class T>
bool RemoveFirst(std::vector<T>& list, const T& item) {
    auto found = std::find(list.begin(), list.end(), item);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}

// The key of the entry at rand() % size in ascending key order: every key equally likely, whatever
// its count. The map must not be empty.
inline int PickUniformKey(const std::map<int, int>& counts) {
    auto entry = counts.begin();
    std::advance(entry, std::rand() % static_cast<int>(counts.size()));
    return entry->first;
}
