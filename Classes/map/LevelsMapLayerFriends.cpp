#include <algorithm>

#include "app/DefaultRezedoMenuItem.h"
#include "app/LogManager.h"
#include "app/SceneLayer.h"
#include "board/FBUserDefault.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/menu/Menu.h"
#include "map/LevelsMapLayer.h"
#include "online/WebSprite.h"
#include "online/ZintrelClient.h"
#include "popups/BasePopUp.h"
#include "popups/ErrorPopup.h"
#include "popups/PopUpManager.h"

// Friends on the map: the login state, the server's levels, friends' picture stacks beside their
// levels, the player's picture on the marker and the friends' scores of the pre-level popup.

namespace puzzle {

namespace {

using Touch = eng::ui::Widget::TouchEventType;

constexpr float kFriendsOffsetX = 0.23f;
constexpr float kFriendsOffsetY = 0.25f;
constexpr float kAvatarSize = 65.f;

bool mapGone() {
    return SharedMembers::getInstance()->mapLayerDestroyed;
}

}  // namespace

void LevelsMapLayer::initFacebookData() {
    ZintrelClient::getInstance()->fbIsLoggedIn([this](const fbELoginStatus& status) {
        if (status != FB_LOGGED_IN)
            return;
        LoadFriendsLevels();
        LoadUserPicture();
        closeLoadingFaceBookPopUp(true);
    });
}

void LevelsMapLayer::LoadUserLevelsFromServer() {
    ZintrelClient::getInstance()->compareAndUpdateAllLevels(
        SharedMembers::getInstance()->gameMode, [this](const fbEErrorCode& code) {
            if (mapGone())
                return;
            LogManager::LogMessage("Facebook", "zumek qa_server fbEErrorCode : " + std::to_string(code));
            if (code == FB_ERROR_NOTHING_CHANGED || code == FB_ERROR_SUCCESS) {
                setFacebookVisibility(false);
                initFacebookData();
                if (code == FB_ERROR_SUCCESS)
                    ReloadMap(false);
            } else if (code == FB_ERROR_FETCH_FAILED) {
                setFacebookVisibility(false);
            }
        });
}

void LevelsMapLayer::LoadFriendsLevels() {
    ZintrelClient::getInstance()->ziGetFriendsLevels(
        [](const std::vector<ziSFriendsLevels>& friends) {
            LevelsMapLayer* map = SceneLayer::runningAs<LevelsMapLayer>();
            if (mapGone() || !map || friends.empty())
                return;
            map->fileFriends(friends);
        },
        "");
}

void LevelsMapLayer::fileFriends(const std::vector<ziSFriendsLevels>& friends) {
    removeFriendsOnLevels();
    friendsLoaded_ = true;
    ENG_LOGI("map", "Facebook l_bFriendLevelsLoaded = true");
    const int cap = std::max(1, greatestLevel() - 2);
    for (ziSFriendsLevels friendLevel : friends) {
        if (!WebSprite::isValidFriendId(friendLevel.id)) {
            ENG_LOGW("map", "a friend with an id that is not of [0-9A-Za-z_-]{1,64} is skipped");
            continue;
        }
        friendLevel.level = std::clamp(friendLevel.level, 1, cap);
        friendsByKey_[friendLevel.level + 2].push_back(friendLevel);
    }
    onMapScrolled(nullptr);
}

void LevelsMapLayer::addFriendStacks(int k) {
    if (friendsByKey_.empty())
        return;
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    for (int r : bands_[static_cast<size_t>(k)].levels) {
        eng::Node* button = getLevelButton(r);
        if (!button || !button->getParent())
            continue;
        const int stackTag = button->getTag() + kFriendStackTagOffset;
        auto friends = friendsByKey_.find(button->getTag());
        if (friends == friendsByKey_.end() || button->getParent()->getChildByTag(stackTag))
            continue;
        eng::Node* holder = eng::Node::create();
        const eng::Size box = button->getBoundingBox().size;
        holder->setPosition(button->getPositionX() + kFriendsOffsetX * box.width,
                            button->getPositionY() - kFriendsOffsetY * box.height);
        eng::Rect frames;
        int count = 0;
        for (const ziSFriendsLevels& friendLevel : friends->second) {
            if (count == kMaxFriendPictures)
                break;
            eng::Sprite* frame = eng::Sprite::create(SharedFiles::getInstance()->GetFacebookFrameImage());
            if (!frame)
                break;
            const float markerWidth =
                marker_ ? marker_->getContentSize().width : frame->getContentSize().width;
            frame->setScale(visible.width / markerWidth / 21.f);
            const eng::Size size = frame->getContentSize();
            frame->setPosition(size.width * static_cast<float>(count) * 0.1f,
                               -size.height / 1.4f - size.height * static_cast<float>(count) * 0.02f);
            if (WebSprite* picture = WebSprite::createWithFriendId(friendLevel.id, nullptr,
                                                                   eng::Size(kAvatarSize, kAvatarSize))) {
                picture->setPosition(size.width / 2, size.height / 2);
                frame->addChild(picture, -1);
            }
            holder->addChild(frame, 1);
            frames = count == 0 ? frame->getBoundingBox() : frames.unionWithRect(frame->getBoundingBox());
            ++count;
        }
        holder->setContentSize(
            eng::Size(static_cast<float>(count) * 0.33f * frames.size.width, 0.4f * frames.size.height));
        holder->setScale(button->getScaleX());
        button->getParent()->addChild(holder, 2, stackTag);
    }
}

void LevelsMapLayer::removeFriendsOnLevels() {
    friendsByKey_.clear();
    for (size_t i = 0; i < buttons_.size(); ++i) {
        eng::Node* button = getLevelButton(static_cast<int>(i));
        if (!button || !button->getParent())
            continue;
        if (eng::Node* stack = button->getParent()->getChildByTag(button->getTag() + kFriendStackTagOffset))
            stack->removeFromParent();
    }
}

void LevelsMapLayer::LoadUserPicture() {
    if (!marker_)
        return;
    const std::string& id = FBUserDefault::getInstance()->getUserId();
    if (id.empty())
        return;
    if (marker_->getChildren().empty()) {
        eng::Sprite* frame = eng::Sprite::create(SharedFiles::getInstance()->GetFacebookFrameImage());
        WebSprite* picture = WebSprite::createWithFriendId(id, nullptr, eng::Size(kAvatarSize, kAvatarSize));
        if (!frame || !picture)
            return;
        const eng::Size markerSize = marker_->getContentSize();
        frame->setPosition(markerSize.width / 2, markerSize.height / 2);
        picture->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
        frame->addChild(picture, -1);
        marker_->addChild(frame, 1);
        marker_->setOpacity(0);
        userPicture_ = picture;
    } else if (userPicture_ && userPicture_->getFriendId() != id) {
        userPicture_->replaceResourceWithFriendId(id);
    }
}

void LevelsMapLayer::removeFbUserDataFromMap() {
    if (marker_) {
        marker_->removeAllChildren();
        marker_->setOpacity(255);
    }
    userPicture_ = nullptr;
    if (aura_.get())
        aura_->setOpacity(0);
}

// --- The pre-level popup's friends -----------------------------------------------------------------

void LevelsMapLayer::fillFriendsPanel(int level) {
    BasePopUp* popup = preLevelPopup_.get();
    ZintrelClient::getInstance()->fbIsLoggedIn([this, popup, level](const fbELoginStatus& status) {
        eng::ui::Widget* connect = popup->getChildByName("connect_btn");
        eng::ui::Widget* panel = popup->getChildByName("friends_panel");
        if (status != FB_LOGGED_IN) {
            if (connect) {
                connect->setVisible(true);
                connect->setEnabled(true);
                connect->setTouchEnabled(true);
            }
            if (eng::ui::Widget* fb = popup->getChildByName("fb_popup"))
                fb->setVisible(true);
            if (panel)
                panel->setTouchEnabled(!(connect && connect->isVisible()));
            return;
        }
        if (connect) {
            connect->setVisible(false);
            connect->setEnabled(false);
        }
        if (panel) {
            panel->setLocalZOrder(100);
            panel->setTouchEnabled(true);
            if (eng::Node* spinner = panel->getChildByTag(kFriendsSpinnerTag)) {
                spinner->setVisible(true);
                spinner->setOpacity(255);
            }
        }
        ZintrelClient::getInstance()->ziGetFriendsHighScores(
            level - 1,
            [this, level](const std::vector<ziSFriendsScoreForLevel>& scores) {
                if (mapGone())
                    return;
                selectedFriendRow_ = -1;
                if (setFriendsHighScores(scores, level))
                    FinishedFacebookFriendLoad();
            },
            "");
    });
}

bool LevelsMapLayer::setFriendsHighScores(const std::vector<ziSFriendsScoreForLevel>& scores, int level) {
    friendsScores_ = scores;
    const std::string& me = FBUserDefault::getInstance()->getUserId();
    SharedMembers* members = SharedMembers::getInstance();
    const int own = members->GetLevelsScores(level - 1);
    if (own >= 0 && !me.empty()) {
        auto mine = std::find_if(friendsScores_.begin(), friendsScores_.end(),
                                 [&me](const ziSFriendsScoreForLevel& s) { return s.id == me; });
        if (mine == friendsScores_.end())
            friendsScores_.push_back({me, members->playerName, own});
        else if (mine->score < own)
            mine->score = own;
    }
    std::stable_sort(
        friendsScores_.begin(), friendsScores_.end(),
        [](const ziSFriendsScoreForLevel& a, const ziSFriendsScoreForLevel& b) { return a.score > b.score; });
    ZintrelClient::RemoveFbFriendsDuplicates(friendsScores_);
    ZintrelClient::ReOrderMeBeforeFriendIfWeHaveTheSameScore(friendsScores_, me);
    return true;
}

void LevelsMapLayer::FinishedFacebookFriendLoad() {
    BasePopUp* popup = preLevelPopup_.get();
    if (!popup)
        return;
    const bool meListed = ZintrelClient::FindIFUserExistBetweenFreinds(
        friendsScores_, FBUserDefault::getInstance()->getUserId());
    if (eng::ui::Widget* panel = popup->getChildByName("friends_panel"))
        if (eng::Node* spinner = panel->getChildByTag(kFriendsSpinnerTag))
            spinner->setVisible(false);
    if (eng::ui::Widget* me = popup->getChildByName("me_btn")) {
        me->setVisible(meListed && !friendsScores_.empty());
        me->setEnabled(meListed && !friendsScores_.empty());
    }
    if (eng::ui::Widget* fb = popup->getChildByName("fb_popup"))
        fb->setVisible(!friendsScores_.empty());
}

void LevelsMapLayer::MeButtonClicked(eng::Ref* /*sender*/, Touch type) {
    if (type != Touch::ENDED)
        return;
    const std::string& me = FBUserDefault::getInstance()->getUserId();
    auto mine = std::find_if(friendsScores_.begin(), friendsScores_.end(),
                             [&me](const ziSFriendsScoreForLevel& s) { return s.id == me; });
    if (mine != friendsScores_.end())
        selectedFriendRow_ = static_cast<int>(mine - friendsScores_.begin());
}

void LevelsMapLayer::FacebookLoginClicked(eng::Ref* sender, Touch type) {
    if (type != Touch::ENDED)
        return;
    if (!ZintrelClient::ziHasInternetConnection()) {
        // Added to the map and destroyed when it closes: the map's reference is the one it needs.
        if (ErrorPopup* error =
                ErrorPopup::Create(this, "No connection", "No internet connection", nullptr, false, true)) {
            PopUpManager::getInstance()->PushImmediately(ELevelsMap, error);
            error->release();
        }
        return;
    }
    if (playButton_)
        playButton_->setTouchEnabled(false);
    if (BasePopUp* popup = preLevelPopup_.get())
        if (eng::ui::Widget* connect = popup->getChildByName("connect_btn"))
            connect->setTouchEnabled(false);
    ConnectToFacebookClickedPartOne(sender, type);
}

// --- The loading popup -----------------------------------------------------------------------------

void LevelsMapLayer::openLoadingFaceBookPopUp() {
    if (!loadingFacebookPopup_) {
        loadingFacebookPopup_ = BasePopUp::CreateCentral(this, "facebook_loading", "", nullptr,
                                                         &loadingFacebookPopup_, false, true, false);
        if (!loadingFacebookPopup_)
            return;
        addChild(loadingFacebookPopup_, 100);
    }
    PopUpManager::getInstance()->PushImmediately(ELevelsMap, loadingFacebookPopup_);
    // The popup shows while the login it stands for runs.
    ConnectToFacebookClickedPartTwo();
}

void LevelsMapLayer::closeLoadingFaceBookPopUp(bool /*flag*/) {
    if (loadingFacebookPopup_ && loadingFacebookPopup_->isOpen())
        loadingFacebookPopup_->Close(nullptr, nullptr);
}

}  // namespace puzzle
