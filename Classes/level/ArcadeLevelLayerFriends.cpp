// The level scene's friends' high scores on the end popup: the horizontal table, its rows, the
// request and its answer, the player's own row and the login from the popup.

#include <algorithm>
#include <string>

#include "app/SharedMethods.h"
#include "app/WelcomeScreen.h"
#include "board/FBUserDefault.h"
#include "board/LevelsFactory.h"
#include "board/SharedMembers.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/ToggleVisibility.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "engine/ui/extension/TableView.h"
#include "engine/ui/extension/TableViewCell.h"
#include "level/ArcadeLevelLayer.h"
#include "map/LevelsMapLayer.h"
#include "online/WebSprite.h"
#include "online/ZintrelClient.h"
#include "popups/BasePopUp.h"
#include "popups/PopUpManager.h"

namespace puzzle {

namespace {

// Four columns are assumed throughout: this sets the cell width, the number of friend_place badges
// in a row, how many finished rows are enough to reveal the table, and how far the own-row scroll
// may go. Changing it also requires matching friend_placeN widgets in the row layout.
constexpr int PRE_POST_LEVEL_FACEBOOK_FRIENDS_NUM = 4;
constexpr float WIN_GAME_SCROLL_VIEW_WIDTH_SCALE_MODIFIER = 0.9f;
constexpr float WIN_GAME_SCROLL_VIEW_HEIGHT_SCALE_MODIFIER = 1.f;
// Both panel modifiers are zero, so the last term of the table position in CreateFacebookList adds
// nothing. A non-zero value shifts the table by that fraction of a row.
constexpr float WIN_GAME_FRIEND_PANEL_WIDTH_MODIFIER = 0.f;
constexpr float WIN_GAME_FRIEND_PANEL_HEIGHT_MODIFIER = 0.f;
constexpr const char* FACEBOOK_PERMISSION = "user_friends, public_profile";
// These tags are how a reused cell finds its parts again: the holder in the cell, the row in the
// holder, the picture in friend_pic. They must be set when the nodes are built.
constexpr int kHolderTag = 123321;
constexpr int kRowTag = 123322;
constexpr int kPictureTag = 123323;
constexpr int kSpinnerTag = 6002;
constexpr int kLoginSuccess = 6;

SharedMembers* members() {
    return SharedMembers::getInstance();
}

const std::string& ownId() {
    return FBUserDefault::getInstance()->getUserId();
}

// A null node or one that isn't a Text fails the cast and is skipped, so callers can pass a lookup
// result straight in.
void setText(eng::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<eng::ui::Text*>(node))
        label->setString(text);
}

void show(eng::Node* node, bool visible) {
    if (node)
        node->setVisible(visible);
}

// Visibility and touch change together, so a widget hidden through here has its touch input off as
// well.
void showTouchable(eng::ui::Widget* widget, bool on) {
    if (!widget)
        return;
    widget->setVisible(on);
    widget->setTouchEnabled(on);
}

}  // namespace

// Highest score first. The comparison must stay strict: with >=, two equal scores would each come
// before the other, which the standard sort doesn't allow.
bool ArcadeLevelLayer::sort_scores_in_game(const ziSFriendsScoreForLevel& a,
                                           const ziSFriendsScoreForLevel& b) {
    return a.score > b.score;
}

// Builds the table with this layer as its data source and returns it without adding it to a
// parent. Returns null when the popup, its friends_panel or the row layout is missing.
eng::Node* ArcadeLevelLayer::CreateFacebookList() {
    if (!endPopup_)
        return nullptr;
    eng::ui::Widget* panel = endPopup_->getChildByName("friends_panel");
    if (!panel)
        return nullptr;
    // The layout is loaded once and cloned for each new cell, but the scale below is worked out
    // again on every call, so it follows the panel's current size.
    if (!rowTemplate_) {
        eng::ui::Widget* row = eng::ui::LayoutReader::load("friends_item.json");
        if (!row)
            return nullptr;
        rowTemplate_.reset(row);
        row->setTouchEnabled(false);
    }
    const eng::Size panelSize = panel->getContentSize();
    // The floor of 1 avoids dividing by zero for a template without height. A panel 120 high at
    // scale 1 and a template 60 high give a row scale of 2.
    const float templateHeight = std::max(1.f, rowTemplate_->getContentSize().height);
    rowTemplate_->setScale(panelSize.height * panel->getScaleY() / templateHeight);
    friendsTable_ = eng::extension::TableView::create(this, panelSize);
    friendsTable_->setDirection(eng::extension::ScrollView::Direction::HORIZONTAL);
    friendsTable_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // Measured before the table is scaled, since both factors are relative to this box. With a
    // panel and a box 400 wide, the horizontal scale becomes 400 * 0.9 / 400 = 0.9.
    const eng::Rect box = friendsTable_->getBoundingBox();
    friendsTable_->setScaleX(panelSize.width * WIN_GAME_SCROLL_VIEW_WIDTH_SCALE_MODIFIER /
                             std::max(1.f, box.size.width));
    friendsTable_->setScaleY(panelSize.height * WIN_GAME_SCROLL_VIEW_HEIGHT_SCALE_MODIFIER /
                             std::max(1.f, box.size.height));
    // The bounding box includes the template's scale, so this must come after setScale; the offset
    // by half a row would otherwise use the unscaled size.
    const eng::Size row = rowTemplate_->getBoundingBox().size;
    friendsTable_->setPosition(panel->getPosition() - eng::Vec2(row.width / 2, row.height / 2) +
                               eng::Vec2(row.width * WIN_GAME_FRIEND_PANEL_WIDTH_MODIFIER,
                                         row.height * WIN_GAME_FRIEND_PANEL_HEIGHT_MODIFIER));
    return friendsTable_;
}

// Each cell takes a quarter of the table's scaled width, less one unit: a table 360 wide gives 89.
// MeButtonClicked multiplies this same width to find its scroll offset, so the two must agree.
eng::Size ArcadeLevelLayer::cellSizeForTable(eng::extension::TableView* table) {
    const eng::Size size = table->getBoundingBox().size;
    return eng::Size(size.width / PRE_POST_LEVEL_FACEBOOK_FRIENDS_NUM - 1, size.height);
}

// The count is read from friendsScores_, so any change to that list needs a reloadData before the
// table asks for cells by index.
ssize_t ArcadeLevelLayer::numberOfCellsInTableView(eng::extension::TableView* /*table*/) {
    return static_cast<ssize_t>(friendsScores_.size());
}

// Fills a recycled cell if the table has one, otherwise builds cell, holder and cloned row.
// Everything below must overwrite what an earlier index left in the row. A record without a name
// lowers loadedRows_, which FinishedFacebookFriendLoad compares with its threshold.
eng::extension::TableViewCell* ArcadeLevelLayer::tableCellAtIndex(eng::extension::TableView* table,
                                                                  ssize_t idx) {
    const ziSFriendsScoreForLevel& record = friendsScores_[static_cast<size_t>(idx)];
    if (record.name.empty())
        --loadedRows_;
    eng::extension::TableViewCell* cell = table->dequeueCell();
    eng::ui::Widget* row = nullptr;
    if (cell) {
        if (eng::Node* holder = cell->getChildByTag(kHolderTag))
            row = dynamic_cast<eng::ui::Widget*>(holder->getChildByTag(kRowTag));
    } else {
        cell = eng::extension::TableViewCell::create();
        eng::Node* holder = eng::Node::create();
        holder->setTag(kHolderTag);
        row = rowTemplate_ ? rowTemplate_->clone() : nullptr;
        if (row) {
            row->setTag(kRowTag);
            holder->addChild(row);
        }
        cell->addChild(holder);
    }
    if (!row)
        return cell;
    if (eng::ui::Widget* box = eng::ui::Widget::seekWidgetByName(row, "friend_pic")) {
        box->setTouchEnabled(false);
        box->setOpacity(0);
        // A recycled row already carries a picture, so its resource is swapped; adding another
        // would stack sprites in the box.
        if (auto* picture = dynamic_cast<WebSprite*>(box->getChildByTag(kPictureTag))) {
            picture->replaceResourceWithFriendId(record.id);
        } else if (WebSprite* created = WebSprite::createWithFriendId(record.id, nullptr, eng::Size())) {
            // A picture without width keeps its scale, which avoids a division by zero. Otherwise
            // one factor fits the width and keeps the proportions: a box of 50 and a picture of
            // 100 give 0.5.
            const float width = created->getContentSize().width;
            if (width > 0.f)
                created->setScale(box->getContentSize().width / width);
            created->setAnchorPoint(eng::Vec2(-0.5f, -0.5f));
            created->setTag(kPictureTag);
            box->addChild(created, -1);
        }
    }
    setText(eng::ui::Widget::seekWidgetByName(row, "friend_score_font"), std::to_string(record.score));
    // A recycled row may still show the badge of its former place, so all of them are hidden
    // before one is chosen.
    for (int mark = 1; mark <= PRE_POST_LEVEL_FACEBOOK_FRIENDS_NUM; ++mark)
        show(eng::ui::Widget::seekWidgetByName(row, "friend_place" + std::to_string(mark)), false);
    // The first three places have their own badge and the rest share the fourth. Index 0 shows
    // friend_place1 with "1"; index 6 shows friend_place4 with "7".
    const int mark = idx < 3 ? static_cast<int>(idx) + 1 : PRE_POST_LEVEL_FACEBOOK_FRIENDS_NUM;
    eng::ui::Widget* place = eng::ui::Widget::seekWidgetByName(row, "friend_place" + std::to_string(mark));
    show(place, true);
    setText(place, std::to_string(idx + 1));
    if (!record.name.empty()) {
        setText(eng::ui::Widget::seekWidgetByName(row, "friend_name"), record.name);
    } else {
        cell->setIdx(idx);
        ZintrelClient::getInstance()->fbGetBasicUserInfo(record.id,
                                                         [](const fbSBasicUserInfo&, const fbEErrorCode&) {});
    }
    return cell;
}

// Chooses between the login and the friends view once the login status arrives. When logged out,
// the connect button appears and the panel merely stops taking touches; when logged in, the scores
// are requested.
void ArcadeLevelLayer::updateFbFriendsOnPopup(int level) {
    if (!endPopup_)
        return;
    BasePopUp* popup = endPopup_.get();
    show(popup->getChildByName("fb_popup"), false);
    eng::RefPtr<ArcadeLevelLayer> self(this);
    ZintrelClient::getInstance()->fbIsLoggedIn([self, popup, level](const fbELoginStatus& status) {
        eng::ui::Widget* connect = popup->getChildByName("connect_btn");
        eng::ui::Widget* friends = popup->getChildByName("friends_panel");
        if (status != FB_LOGGED_IN) {
            show(popup->getChildByName("fb_popup"), true);
            showTouchable(connect, true);
            if (friends)
                friends->setTouchEnabled(false);
            return;
        }
        showTouchable(connect, false);
        showTouchable(friends, true);
        // Runs before the request, so the me_btn state it sets comes from the list held so far;
        // friendsAnswered sets it again from the new one.
        self->setFbLoadingFriendsSymbol(true);
        self->requestFriendsScores(level);
    });
}

// Levels count from 1 here, while the service is asked with an index from 0: level 12 is requested
// as 11.
void ArcadeLevelLayer::requestFriendsScores(int level) {
    friendsRequestLevel_ = level;
    eng::RefPtr<ArcadeLevelLayer> self(this);
    ZintrelClient::getInstance()->ziGetFriendsHighScores(
        level - 1,
        [self](const std::vector<ziSFriendsScoreForLevel>& list) {
            // The captured reference keeps the layer alive past the end of its scene, so a late
            // answer has to be dropped by this flag.
            if (members()->levelSceneClosed)
                return;
            self->friendsAnswered(list);
        },
        "");
}

// The list is merged first, because the button states and the reloaded rows are all derived from
// friendsScores_.
void ArcadeLevelLayer::friendsAnswered(const std::vector<ziSFriendsScoreForLevel>& list) {
    if (!setFriendsHighScores(list, friendsRequestLevel_) || !endPopup_)
        return;
    BasePopUp* popup = endPopup_.get();
    const bool present =
        ZintrelClient::FindIFUserExistBetweenFreinds(friendsScores_, ownId()) && !friendsScores_.empty();
    showTouchable(popup->getChildByName("me_btn"), present);
    if (!friendsScores_.empty()) {
        show(popup->getChildByName("fb_popup"), true);
        show(popup->getChildByName("high_score_img"), true);
    }
    if (friendsTable_) {
        friendsTable_->reloadData();
        friendsTable_->setVisible(true);
    }
    // With no rows to load, nothing else would end the wait. The table, if there is one, was just
    // made visible, so this call takes the early branch and only hides the spinner.
    if (friendsScores_.empty())
        FinishedFacebookFriendLoad();
}

// Replaces the list and merges in the locally stored score of the player. Returns false and
// changes nothing when the level differs from the one last requested.
bool ArcadeLevelLayer::setFriendsHighScores(const std::vector<ziSFriendsScoreForLevel>& list, int level) {
    if (level != friendsRequestLevel_)
        return false;
    friendsScores_ = list;
    const int own = members()->GetLevelsScores(level - 1);
    const std::string& id = ownId();
    // A negative stored score or an empty user id adds no own row. Otherwise the higher score
    // wins: stored 900 replaces a listed 700, while stored 500 leaves the 700 in place.
    if (own >= 0 && !id.empty()) {
        auto listed = std::find_if(friendsScores_.begin(), friendsScores_.end(),
                                   [&id](const ziSFriendsScoreForLevel& entry) { return entry.id == id; });
        if (listed == friendsScores_.end()) {
            friendsScores_.push_back({id, members()->playerName, own});
        } else if (listed->score < own) {
            // Erasing invalidates the iterator, so it isn't used afterwards. Appending at the end
            // is enough because the sort below sets the final place.
            friendsScores_.erase(listed);
            friendsScores_.push_back({id, members()->playerName, own});
        }
    }
    // Equal scores keep their order, so an own 800 just appended lands after a friend's 800. Both
    // helpers below then receive a list in descending order.
    std::stable_sort(friendsScores_.begin(), friendsScores_.end(), sort_scores_in_game);
    ZintrelClient::RemoveFbFriendsDuplicates(friendsScores_);
    ZintrelClient::ReOrderMeBeforeFriendIfWeHaveTheSameScore(friendsScores_, ownId());
    return true;
}

// Does nothing while the table is missing or hidden. Besides the spinner, it also updates me_btn
// according to whether the player is in the current list.
void ArcadeLevelLayer::setFbLoadingFriendsSymbol(bool on) {
    if (!friendsTable_ || !friendsTable_->isVisible() || !endPopup_)
        return;
    eng::ui::Widget* panel = endPopup_->getChildByName("friends_panel");
    if (panel)
        show(panel->getChildByTag(kSpinnerTag), on);
    const bool present = ZintrelClient::FindIFUserExistBetweenFreinds(friendsScores_, ownId());
    if (eng::ui::Widget* me = endPopup_->getChildByName("me_btn")) {
        me->setVisible(present);
        me->setEnabled(present);
    }
}

// Counts finished rows and reveals a hidden table once enough are in; for a table already visible
// it only hides the spinner.
void ArcadeLevelLayer::FinishedFacebookFriendLoad() {
    eng::ui::Widget* panel = endPopup_ ? endPopup_->getChildByName("friends_panel") : nullptr;
    eng::Node* spinner = panel ? panel->getChildByTag(kSpinnerTag) : nullptr;
    if (!endPopup_ || !friendsTable_ || friendsTable_->isVisible()) {
        show(spinner, false);
        return;
    }
    ++loadedRows_;
    const int count = static_cast<int>(friendsScores_.size());
    // With ten friends the fourth counted row is enough; with two, the second. The check for
    // running actions matters because ToggleVisibility flips the state: a second sequence started
    // during the delay would hide the table again.
    if ((loadedRows_ < count && loadedRows_ < PRE_POST_LEVEL_FACEBOOK_FRIENDS_NUM) || !endPopup_->isOpen() ||
        friendsTable_->getNumberOfRunningActions() > 0)
        return;
    const bool present = ZintrelClient::FindIFUserExistBetweenFreinds(friendsScores_, ownId());
    show(spinner, false);
    eng::RefPtr<ArcadeLevelLayer> self(this);
    // Compared again after the half-second delay, so the buttons stay untouched if the list has
    // meanwhile changed in length.
    const size_t length = friendsScores_.size();
    friendsTable_->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.5f), eng::ToggleVisibility::create(),
         eng::CallFunc::create([self, present, length] {
             if (members()->levelSceneClosed || self->friendsScores_.size() != length || !self->endPopup_)
                 return;
             BasePopUp* popup = self->endPopup_.get();
             showTouchable(popup->getChildByName("me_btn"), present && length > 0);
             if (length > 0)
                 show(popup->getChildByName("fb_popup"), true);
         })}));
}

// Scrolls the table so that the player's own row comes to the left edge, or as near as the end of
// the list allows.
void ArcadeLevelLayer::MeButtonClicked(eng::Ref* /*sender*/, TouchType type) {
    if (type != TouchType::ENDED || !friendsTable_)
        return;
    const std::string& id = ownId();
    const auto found = std::find_if(friendsScores_.begin(), friendsScores_.end(),
                                    [&id](const ziSFriendsScoreForLevel& entry) { return entry.id == id; });
    if (found == friendsScores_.end())
        return;
    const int n = static_cast<int>(friendsScores_.size());
    const int row = static_cast<int>(found - friendsScores_.begin());
    // Keeps the last four rows in view. With ten rows and the player at index 8 the target is
    // min(8, 6) = 6, an offset of -534 for cells 89 wide. With three rows, max(-1, 0) keeps it at
    // 0.
    const int target = std::min(row, std::max(n - PRE_POST_LEVEL_FACEBOOK_FRIENDS_NUM, 0));
    const float cellWidth = cellSizeForTable(friendsTable_).width;
    friendsTable_->setContentOffset(
        eng::Vec2(-cellWidth * static_cast<float>(target), friendsTable_->getContentOffset().y), true);
}

void ArcadeLevelLayer::FacebookLoginClicked(eng::Ref* /*sender*/, TouchType type) {
    if (type != TouchType::ENDED)
        return;
    eng::RefPtr<ArcadeLevelLayer> self(this);
    if (!ZintrelClient::ziHasInternetConnection()) {
        openErrorPopup("Failed to login", "No internet connection", [self] { self->PopupClosed(); });
        return;
    }
    ZintrelClient* client = ZintrelClient::getInstance();
    // The scene is disabled while the login runs, and the callback enables it again before opening
    // an error popup or continuing.
    client->SetRunningSceneEnabled(false);
    client->fbLoginWrapper(
        FACEBOOK_PERMISSION,
        [self](const fbEErrorCode& code) {
            if (members()->levelSceneClosed)
                return;
            ZintrelClient::getInstance()->SetRunningSceneEnabled(true);
            if (code != kLoginSuccess) {
                self->openErrorPopup("Failed to login", "Please try again later",
                                     [self] { self->PopupClosed(); });
                return;
            }
            self->loggedInFromPopup();
        },
        static_cast<GameMode>(0));
}

// Switches the popup to its logged-in state, refreshes the map layer if one exists, then requests
// the scores for the factory's current level.
void ArcadeLevelLayer::loggedInFromPopup() {
    if (!endPopup_)
        return;
    BasePopUp* popup = endPopup_.get();
    showTouchable(popup->getChildByName("connect_btn"), false);
    if (eng::ui::Widget* friends = popup->getChildByName("friends_panel"))
        friends->setTouchEnabled(true);
    setFbLoadingFriendsSymbol(true);
    if (LevelsMapLayer* map = classic::WelcomeScreen::initial_map_layer) {
        map->LoadUserLevelsFromServer();
        map->initFacebookData();
    }
    friendsRequestLevel_ = getCurrentLevelFromFactory();
    eng::RefPtr<ArcadeLevelLayer> self(this);
    ZintrelClient::getInstance()->ziGetFriendsHighScores(
        friendsRequestLevel_ - 1,
        [self](const std::vector<ziSFriendsScoreForLevel>& list) {
            // Unlike requestFriendsScores, this path ignores an empty answer, leaving the present
            // list and table as they are.
            if (members()->levelSceneClosed || list.empty())
                return;
            if (self->setFriendsHighScores(list, self->friendsRequestLevel_) && self->endPopup_ &&
                self->endPopup_->isOpen() && self->friendsTable_) {
                self->friendsTable_->reloadData();
                self->friendsTable_->setVisible(true);
            }
        },
        "");
}

// Waits until no popup is open, so closing one of several has no effect yet. The level to open is
// cleared before a possible return to the map, which happens only with a positive
// questControllerVal and a non-zero gameMode.
void ArcadeLevelLayer::PopupClosed() {
    if (PopUpManager::getInstance()->GetIsAnyPopupOpened())
        return;
    ZintrelClient::getInstance()->SetRunningSceneEnabled(true);
    members()->levelToOpenOnMap = -1;
    if (members()->questControllerVal > 0 && members()->gameMode != 0)
        PopToLevelsMap(false);
}

}  // namespace puzzle
