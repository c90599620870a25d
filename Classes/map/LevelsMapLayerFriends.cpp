/*
 * Joins the social login to the map. After the server's levels are compared, a logged-in player
 * gets friends filed by level button and a picture on the marker; stacks are then built band by
 * band from that filing. The pre-level popup runs a second path: scores are fetched, merged with
 * the player's own, sorted into friendsScores_, and shown by a table that reads its rows from that
 * vector. Replies arrive through callbacks, several of which test whether the map is gone before
 * they touch it.
 */
#include <algorithm>

#include "app/DefaultRezedoMenuItem.h"
#include "app/LogManager.h"
#include "app/SceneLayer.h"
#include "board/FBUserDefault.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/extension/TableView.h"
#include "engine/ui/extension/TableViewCell.h"
#include "engine/ui/menu/Menu.h"
#include "map/LevelsMapLayer.h"
#include "online/WebSprite.h"
#include "online/ZintrelClient.h"
#include "popups/BasePopUp.h"
#include "popups/ErrorPopup.h"
#include "popups/PopUpManager.h"
#include "popups/WidgetText.h"

// Friends on the map: the login state, the server's levels, friends' picture stacks beside their
// levels, the player's picture on the marker and the friends' scores of the pre-level popup.

namespace puzzle {

namespace {

using Touch = eng::ui::Widget::TouchEventType;

// Shares of the level button's box: for a button 100 wide and 80 high the stack sits 23 to the
// right of the button's position and 20 below it.
constexpr float kFriendsOffsetX = 0.23f;
constexpr float kFriendsOffsetY = 0.25f;
constexpr float kAvatarSize = 65.f;
constexpr int kFriendsInView = 4;
constexpr int kFriendPlaces = 5;
// The picture sits beside the row in the holder, not inside it, so a reused cell can find each of
// them by its own tag.
constexpr int kRowHolderTag = 123321;
constexpr int kRowTag = 123322;
constexpr int kRowPictureTag = 123323;
constexpr float kTableShowSeconds = 0.5f;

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
            // The lambda keeps a bare pointer to the map, so this test has to stand before the
            // first use of a member.
            if (mapGone())
                return;
            LogManager::LogMessage("Facebook", "zumek qa_server fbEErrorCode : " + std::to_string(code));
            if (code == FB_ERROR_NOTHING_CHANGED || code == FB_ERROR_SUCCESS) {
                setFacebookVisibility(false);
                initFacebookData();
                // Both codes carry on to the login state, but the map is reloaded just for
                // FB_ERROR_SUCCESS; after FB_ERROR_NOTHING_CHANGED there is nothing new to draw.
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
            // The running map is looked up when the reply comes, so the friends go to the map on
            // screen then, even if another one asked. An empty reply keeps the stacks already
            // there.
            LevelsMapLayer* map = SceneLayer::runningAs<LevelsMapLayer>();
            if (mapGone() || !map || friends.empty())
                return;
            map->fileFriends(friends);
        },
        "");
}

void LevelsMapLayer::fileFriends(const std::vector<ziSFriendsLevels>& friends) {
    // The old filing and stacks go first; otherwise friends would be filed twice and the old
    // stacks would block the new ones in addFriendStacks.
    removeFriendsOnLevels();
    friendsLoaded_ = true;
    ENG_LOGI("map", "Facebook l_bFriendLevelsLoaded = true");
    // The lower bound of 1 keeps the clamp's range valid on a short map. With a greatest level of
    // 50 the cap is 48: a friend at 60 is filed under key 50, one at 0 under key 3.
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
        // The stack's tag follows from the button's, which lets removeFriendsOnLevels find it
        // again and keeps a second call for the same band from adding a double.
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
            // The frames fan out by a tenth of a width to the right and a fiftieth of a height
            // down. For a 100 by 100 frame the first is at (0, -71.4) and the third at (20,
            // -75.4).
            frame->setPosition(size.width * static_cast<float>(count) * 0.1f,
                               -size.height / 1.4f - size.height * static_cast<float>(count) * 0.02f);
            if (WebSprite* picture = WebSprite::createWithFriendId(friendLevel.id, nullptr,
                                                                   eng::Size(kAvatarSize, kAvatarSize))) {
                // The picture lies behind its frame; when none can be made, the empty frame still
                // counts towards the limit.
                picture->setPosition(size.width / 2, size.height / 2);
                frame->addChild(picture, -1);
            }
            holder->addChild(frame, 1);
            // The first box replaces the empty rectangle instead of joining it, so the origin does
            // not stretch the union.
            frames = count == 0 ? frame->getBoundingBox() : frames.unionWithRect(frame->getBoundingBox());
            ++count;
        }
        holder->setContentSize(
            eng::Size(static_cast<float>(count) * 0.33f * frames.size.width, 0.4f * frames.size.height));
        // The holder is the button's sibling and not its child, so it has to take over the
        // button's scale itself.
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
    // A marker without children has no picture yet and gets one built; later calls just swap the
    // resource when the user id has changed.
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
        // The marker's own image is faded out under the framed picture; removeFbUserDataFromMap
        // sets it back to 255.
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
    // The picture hung in the frame removed above, so the pointer must not outlive it. With no
    // children left, the next LoadUserPicture builds a new one.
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
            // While the connect button shows, the panel gives up its touches; without that button
            // in the layout it keeps them.
            if (panel)
                panel->setTouchEnabled(!(connect && connect->isVisible()));
            return;
        }
        if (connect) {
            connect->setVisible(false);
            connect->setEnabled(false);
        }
        // The old rows stay hidden and the spinner shows until FinishedFacebookFriendLoad swaps
        // them round.
        if (friendsTable_)
            friendsTable_->setVisible(false);
        if (panel) {
            panel->setLocalZOrder(100);
            panel->setTouchEnabled(true);
            if (eng::Node* spinner = panel->getChildByTag(kFriendsSpinnerTag)) {
                spinner->setVisible(true);
                spinner->setOpacity(255);
            }
        }
        // Scores are asked for by an index one below the level, the same one setFriendsHighScores
        // uses: level 12 reads index 11.
        ZintrelClient::getInstance()->ziGetFriendsHighScores(
            level - 1,
            [this, level](const std::vector<ziSFriendsScoreForLevel>& scores) {
                if (mapGone())
                    return;
                // The row number belongs to the previous list and could point at another friend in
                // the new one.
                selectedFriendRow_ = -1;
                if (setFriendsHighScores(scores, level)) {
                    if (friendsTable_)
                        friendsTable_->reloadData();
                    FinishedFacebookFriendLoad();
                }
            },
            "");
    });
}

bool LevelsMapLayer::setFriendsHighScores(const std::vector<ziSFriendsScoreForLevel>& scores, int level) {
    friendsScores_ = scores;
    const std::string& me = FBUserDefault::getInstance()->getUserId();
    SharedMembers* members = SharedMembers::getInstance();
    const int own = members->GetLevelsScores(level - 1);
    // A negative own score or an empty user id adds nothing. Otherwise the higher score wins: 300
    // from the server and 500 here gives 500, while 700 from the server stays.
    if (own >= 0 && !me.empty()) {
        auto mine = std::find_if(friendsScores_.begin(), friendsScores_.end(),
                                 [&me](const ziSFriendsScoreForLevel& s) { return s.id == me; });
        if (mine == friendsScores_.end())
            friendsScores_.push_back({me, members->playerName, own});
        else if (mine->score < own)
            mine->score = own;
    }
    // Sorting follows the merge so that a raised own score moves up to its place. Equal scores
    // keep their order in this step.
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
    // The row count is kept with the pending reveal: started for 5 rows and finding 6, it does
    // nothing.
    const size_t rows = friendsScores_.size();
    auto reveal = [this, popup, meListed, rows] {
        // A newer list has its own reveal.
        if (mapGone() || friendsScores_.size() != rows)
            return;
        if (friendsTable_) {
            friendsTable_->setVisible(true);
            friendsTable_->setTouchEnabled(rows > 1);
        }
        if (eng::ui::Widget* me = popup->getChildByName("me_btn")) {
            me->setVisible(meListed && rows > 0);
            me->setEnabled(meListed && rows > 0);
        }
        if (eng::ui::Widget* fb = popup->getChildByName("fb_popup"))
            fb->setVisible(rows > 0);
    };
    // Without a table there is no node to run the delay on, so the other parts are shown at once.
    if (!friendsTable_) {
        reveal();
        return;
    }
    // A reveal still waiting from an earlier load is dropped here, so the delay counts from the
    // latest one.
    friendsTable_->stopAllActions();
    friendsTable_->runAction(eng::Sequence::create(
        {eng::DelayTime::create(kTableShowSeconds), eng::CallFunc::create(std::move(reveal))}));
}

void LevelsMapLayer::MeButtonClicked(eng::Ref* /*sender*/, Touch type) {
    if (type != Touch::ENDED)
        return;
    const std::string& me = FBUserDefault::getInstance()->getUserId();
    auto mine = std::find_if(friendsScores_.begin(), friendsScores_.end(),
                             [&me](const ziSFriendsScoreForLevel& s) { return s.id == me; });
    if (mine == friendsScores_.end())
        return;
    selectedFriendRow_ = static_cast<int>(mine - friendsScores_.begin());
    // Rows 0 to 3 are in view at the start and need no scroll. With a view 404 wide a cell is 100
    // wide, so row 6 sets the offset to -600.
    if (friendsTable_ && selectedFriendRow_ >= kFriendsInView)
        friendsTable_->setContentOffset(
            eng::Vec2(-static_cast<float>(selectedFriendRow_) * cellSizeForTable(friendsTable_).width, 0.f),
            true);
}

// --- The friends' table --------------------------------------------------------------------------

void LevelsMapLayer::CreateFacebookList() {
    BasePopUp* popup = preLevelPopup_.get();
    eng::ui::Widget* panel = popup ? popup->getChildByName("friends_panel") : nullptr;
    if (!panel || friendsTable_)
        return;
    eng::ui::Widget* row = eng::ui::LayoutReader::load("friends_item.json");
    if (!row) {
        ENG_LOGW("map", "the friends' row \"friends_item\" cannot be read: no friends' table");
        return;
    }
    // The loaded row is not shown itself; friendRow_ keeps it as the template that
    // tableCellAtIndex clones.
    friendRow_.reset(row);
    row->setTouchEnabled(false);
    const eng::Size size = panel->getContentSize();
    // The row is fitted to the panel's height: a panel 200 high over a row 250 high gives 0.8. The
    // lower bound of 1 prevents a division by zero for a row without a height.
    row->setScale(size.height / std::max(1.f, row->getContentSize().height));
    friendsTable_ = eng::extension::TableView::create(this, size);
    friendsTable_->setDirection(eng::extension::ScrollView::Direction::HORIZONTAL);
    friendsTable_->setVisible(false);
    panel->addChild(friendsTable_, 4);
}

eng::Size LevelsMapLayer::cellSizeForTable(eng::extension::TableView* table) {
    const eng::Size view = table->getViewSize();
    return eng::Size(view.width / kFriendsInView - 1.f, view.height);
}

ssize_t LevelsMapLayer::numberOfCellsInTableView(eng::extension::TableView* /*table*/) {
    return static_cast<ssize_t>(friendsScores_.size());
}

eng::extension::TableViewCell* LevelsMapLayer::tableCellAtIndex(eng::extension::TableView* table,
                                                                ssize_t idx) {
    // Cells are recycled with another friend's contents, so the name, score, place marks and
    // picture are brought up to date on each use. The holder and row are created once per cell,
    // and the picture follows when a valid id first needs it.
    eng::extension::TableViewCell* cell = table->dequeueCell();
    if (!cell) {
        cell = eng::extension::TableViewCell::create();
        eng::Node* holder = eng::Node::create();
        if (eng::ui::Widget* row = friendRow_ ? friendRow_->clone() : nullptr)
            holder->addChild(row, 0, kRowTag);
        cell->addChild(holder, 0, kRowHolderTag);
    }
    if (idx < 0 || static_cast<size_t>(idx) >= friendsScores_.size())
        return cell;
    const ziSFriendsScoreForLevel& entry = friendsScores_[static_cast<size_t>(idx)];
    eng::Node* holder = cell->getChildByTag(kRowHolderTag);
    auto* row = holder ? dynamic_cast<eng::ui::Widget*>(holder->getChildByTag(kRowTag)) : nullptr;
    if (!row)
        return cell;
    // A name is shown as text, never used as a format.
    setWidgetText(eng::ui::Widget::seekWidgetByName(row, "friend_name"), entry.name);
    setWidgetText(eng::ui::Widget::seekWidgetByName(row, "friend_score_font"), std::to_string(entry.score));
    // Places count from 1 and rows from 0: row 2 shows friend_place3, while row 5 and beyond show
    // no mark.
    for (int place = 1; place <= kFriendPlaces; ++place)
        if (eng::ui::Widget* mark =
                eng::ui::Widget::seekWidgetByName(row, "friend_place" + std::to_string(place)))
            mark->setVisible(place == idx + 1);
    eng::ui::Widget* box = eng::ui::Widget::seekWidgetByName(row, "friend_pic");
    if (box)
        box->setTouchEnabled(false);
    auto* picture = dynamic_cast<WebSprite*>(holder->getChildByTag(kRowPictureTag));
    if (!WebSprite::isValidFriendId(entry.id)) {
        // Hiding the recycled picture keeps the previous friend's face off this row.
        if (picture)
            picture->setVisible(false);
        return cell;
    }
    if (picture) {
        picture->setVisible(true);
        if (picture->getFriendId() != entry.id)
            picture->replaceResourceWithFriendId(entry.id);
        return cell;
    }
    picture = WebSprite::createWithFriendId(entry.id, nullptr, eng::Size(kAvatarSize, kAvatarSize));
    if (!picture)
        return cell;
    if (box) {
        // The picture takes the row's picture box, in the holder's space.
        const eng::Rect place = box->getBoundingBox();
        const eng::Vec2 centre(place.getMidX(), place.getMidY());
        picture->setPosition(holder->convertToNodeSpace(box->getParent()->convertToWorldSpace(centre)));
        // The picture is outside the row and misses its scale, so that is multiplied in: a row at
        // 0.8 with a box 130 wide gives 0.8 * 130 / 65 = 1.6.
        picture->setScale(row->getScale() * place.size.width / kAvatarSize);
    }
    holder->addChild(picture, 1, kRowPictureTag);
    return cell;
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
    // Both buttons stop taking touches before the login starts, so a second tap cannot start it
    // again and the play button cannot cut in.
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
    // initFacebookData calls this whenever it finds the player logged in, so the popup may be
    // absent or closed already.
    if (loadingFacebookPopup_ && loadingFacebookPopup_->isOpen())
        loadingFacebookPopup_->Close(nullptr, nullptr);
}

}  // namespace puzzle
