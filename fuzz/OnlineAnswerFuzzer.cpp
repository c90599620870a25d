// libFuzzer target: arbitrary bytes as a server answer, parsed as the request wrapper parses it and
// read by one of the online client's answer readers, chosen at build time by ANSWER_READER. The
// readers must never crash and must keep their promises on what they return.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/JsonConverter.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "online/ZintrelAnswers.h"

namespace {

// The level cap handed to the readers that take one, and as a count.
[[maybe_unused]] constexpr int kLevelCap = 8;
[[maybe_unused]] constexpr size_t kMaxRead = kLevelCap;

[[maybe_unused]] void check(bool promise) {
    if (!promise)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::Log::setSink([](eng::LogLevel, const std::string&, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const eng::Dictionary* answer =
        JsonConverter::dictionaryFrom(std::string(reinterpret_cast<const char*>(data), size));
#if ANSWER_READER == 0
    const ziSMyLevelsData read = ZintrelAnswers::levelStars(answer, kLevelCap);
    check(read.scores.size() <= kMaxRead);
    for (const ziSLevelData& entry : read.scores) check(entry.l >= 0 && entry.l < kLevelCap);
#elif ANSWER_READER == 1
    const ziUpdateData read = ZintrelAnswers::userUpdate(answer);
    check(read.hasCoins || read.coins == 0);
#elif ANSWER_READER == 2
    check(ZintrelAnswers::friendsLevels(answer, kLevelCap).size() <= kMaxRead);
#elif ANSWER_READER == 3
    std::string log;
    check(ZintrelAnswers::highScores(answer, kLevelCap, &log).size() <= kMaxRead);
#elif ANSWER_READER == 4
    const ZintrelAnswers::Tickets read = ZintrelAnswers::tickets(answer);
    check(read.tickets.size() <= ZintrelAnswers::kMaxTickets);
    check(!read.customerId || read.tickets.empty());
#elif ANSWER_READER == 5
    ZintrelAnswers::serverTime(answer);
#elif ANSWER_READER == 6
    const fbSBasicUserInfo read = ZintrelAnswers::graphProfile(answer);
    check(read.gender >= 0 && read.gender <= 2);
    const fbEErrorCode code = ZintrelAnswers::graphErrorCode(answer);
    check(code >= FB_ERROR_FAILURE && code <= FB_ERROR_SUBCODE_467);
#elif ANSWER_READER == 7
    check(ZintrelAnswers::graphFriends(answer).size() <= ZintrelAnswers::kMaxGraphItems);
#else
    const std::vector<fbSRequest> read = ZintrelAnswers::graphRequests(answer);
    check(read.size() <= ZintrelAnswers::kMaxGraphItems);
    for (const fbSRequest& request : read) check(request.fromFirstName.size() <= 10 && !request.id.empty());
#endif
    eng::AutoreleasePool::getInstance().drain();
    return 0;
}
