/*
 * Picks sound names for the getters that have several variants. Each table holds one family of
 * files, and the getters reach it either by a random draw through randomOf or by an index that is
 * folded into range. No index can leave a table, so every getter returns a valid name.
 */
#include "board/SharedFiles.h"

#include <cstdlib>
#include <iterator>

namespace puzzle {
namespace {

const char* const kShoot[] = {"sounds_ogg/shoot1.ogg", "sounds_ogg/shoot2.ogg", "sounds_ogg/shoot3.ogg"};
const char* const kShortShoot[] = {"sounds_ogg/short_shoot1.ogg", "sounds_ogg/short_shoot2.ogg",
                                   "sounds_ogg/short_shoot3.ogg"};
const char* const kPop[] = {"sounds_ogg/pop1.ogg", "sounds_ogg/pop2.ogg", "sounds_ogg/pop3.ogg",
                            "sounds_ogg/pop4.ogg", "sounds_ogg/pop5.ogg", "sounds_ogg/pop6.ogg",
                            "sounds_ogg/pop7.ogg"};
const char* const kRescue[] = {"sounds_ogg/rescue1.ogg", "sounds_ogg/rescue2.ogg", "sounds_ogg/rescue3.ogg"};
const char* const kBucketCharge[] = {"sounds_ogg/bucket_charge1.ogg", "sounds_ogg/bucket_charge2.ogg",
                                     "sounds_ogg/bucket_charge3.ogg"};
const char* const kBell[] = {"sounds_ogg/bell1.ogg", "sounds_ogg/bell2.ogg", "sounds_ogg/bell3.ogg",
                             "sounds_ogg/bell4.ogg", "sounds_ogg/bell5.ogg", "sounds_ogg/bell6.ogg",
                             "sounds_ogg/bell7.ogg", "sounds_ogg/bell8.ogg"};

// N is deduced from the array itself, so a name added to a table joins the draw with no other
// edit. A plain pointer would not compile here.
template <size_t N>
const char* randomOf(const char* const (&names)[N]) {
    return names[static_cast<size_t>(std::rand()) % N];
}

// Index 1 and 2 pick their own name, anything else the third.
const char* oneTwoOrThree(int index, const char* one, const char* two, const char* three) {
    return index == 1 ? one : index == 2 ? two : three;
}

}  // namespace

SharedFiles* SharedFiles::getInstance() {
    static SharedFiles* instance = new SharedFiles();
    return instance;
}

const char* SharedFiles::GetShootingSound() const {
    return randomOf(kShoot);
}
const char* SharedFiles::GetExplodeSound() const {
    return randomOf(kPop);
}
const char* SharedFiles::GetRescueSound() const {
    return randomOf(kRescue);
}
const char* SharedFiles::GetBucketChargeSound() const {
    return randomOf(kBucketCharge);
}

std::string SharedFiles::GetDiscoSound() const {
    // A draw of 5 gives 5 % 3 + 1 = 3, hence "disco_rezedo3". The text has no folder or extension,
    // unlike the other sound names, and is built per call, hence the std::string.
    return "disco_rezedo" + std::to_string(std::rand() % 3 + 1);
}

const char* SharedFiles::GetShortShootingSound(int index) const {
    // Index 4 leaves 1 and gets short_shoot2. A negative index leaves a remainder of 0, -1 or -2;
    // the last two fall to the third name.
    int i = index % 3;
    return i == 0 ? kShortShoot[0] : i == 1 ? kShortShoot[1] : kShortShoot[2];
}

const char* SharedFiles::GetBellSound(int index) const {
    // Both ends are tested, so index 7, 8 and -1 all give bell8.
    return index >= 0 && index < static_cast<int>(std::size(kBell)) ? kBell[index]
                                                                    : kBell[std::size(kBell) - 1];
}

const char* SharedFiles::GetStarSound(int index) const {
    return oneTwoOrThree(index, "sounds_ogg/star1.ogg", "sounds_ogg/star2.ogg", "sounds_ogg/star3.ogg");
}

const char* SharedFiles::GetStarMidSound(int index) const {
    return oneTwoOrThree(index, "sounds_ogg/star_mid1.ogg", "sounds_ogg/star_mid2.ogg",
                         "sounds_ogg/star_mid3.ogg");
}

const char* SharedFiles::GetTournamentPrizeSounds(int index) const {
    if (index == 1)
        return "sounds_ogg/prize_recieve_collect.ogg";
    if (index == 3)
        return "sounds_ogg/prize_recieve_open.ogg";
    return "sounds_ogg/prize_recieve_in.ogg";
}

}  // namespace puzzle
