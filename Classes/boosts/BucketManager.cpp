#include "boosts/BucketManager.h"

#include "engine/base/Log.h"
#include "online/ZintrelClient.h"

namespace {

constexpr int kFullCount = 15;

}  // namespace

BucketManager* BucketManager::getInstance() {
    static BucketManager* instance = new BucketManager();
    return instance;
}

bool BucketManager::IsBucketActive() const {
    return isActive_ && ZintrelClient::ziHasInternetConnection();
}

void BucketManager::DrawBucketSequence(int count, bool redraw) {
    if (!isActive_)
        return;
    if (menuEnabled_ && redraw) {
        menuEnabled_ = false;
        clickable_ = false;
    }
    if (menuEnabled_)
        return;
    fill_ = count;
    if (count >= kFullCount)
        menuEnabled_ = true;
}

void BucketManager::BucketClickActivate() {
    if (isActive_ && mayActivate_)
        clickable_ = true;
}

int BucketManager::ChangeCollectedBoostersBy(int n) {
    if (!v2Enabled_)
        return 0;
    if (collected_ + n >= 0 && collected_ + n <= kMaxCollected)
        collected_ += n;
    return collected_;
}

void BucketManager::BucketActivateAfterAdvertase() {
    ENG_LOGI("bucket", "a collected bucket bomb waits for the bucket's hand-over (%d left)", collected_);
}

void BucketManager::BucketDisable() {
    clickable_ = false;
    menuEnabled_ = false;
    fill_ = 0;
}

void BucketManager::InitManagerVariables(eng::Node* /*layer*/) {
    ENG_LOGI("bucket", "the bucket's sprites are not built yet");
}

void BucketManager::DeleteAllInstance() {
    fill_ = 0;
    clickable_ = false;
    menuEnabled_ = false;
    justReceivedBomb_ = false;
}
