/*
 * Takes back the last shot: it keeps a copy of the board and, once a video has been watched,
 * restarts the level and lays the copy over the new board. SaveRezedosMapCopy stores the bubbles,
 * dolls, ropes, cannon colours and bucket counter by cell or slot. UndoBtnClicked checks whether
 * an undo is possible and shows the video, and OnVideoCompleted sets undoPending_ and restarts the
 * level. SetLevelUsingUndoLogic then writes everything back and clears the flag. While
 * undoPending_ is set, the saved move count and boost charges are frozen, so the restart cannot
 * overwrite them.
 */
#include "rules/UndoManager.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "app/HostInterface.h"
#include "board/Ball.h"
#include "board/BallRope.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "boosts/BucketManager.h"
#include "economy/MediationManager.h"
#include "economy/VideoAds.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/menu/Menu.h"
#include "engine/ui/menu/MenuItemSprite.h"
#include "level/ArcadeLevelLayer.h"
#include "online/ZintrelClient.h"
#include "popups/ErrorPopup.h"
#include "qa/NewQaPopup.h"
#include "rules/ArcadeRezedosMode.h"
#include "rules/ArmorRezedoManager.h"
#include "rules/BallRopeManager.h"
#include "rules/BaseRezedosModeProtocol.h"
#include "rules/DollsRezedoManager.h"
#include "rules/TurnRezedoManager.h"

namespace puzzle {
namespace {

constexpr const char* kModule = "rules";
constexpr int kBucketBombColour = 995;

UndoManager* instance = nullptr;

// The image as a cached frame, else as its own file, else an empty sprite.
eng::Sprite* frameSprite(const char* frame) {
    eng::Sprite* sprite = eng::Sprite::createFromFrameOrFile(frame);
    return sprite ? sprite : eng::Sprite::create();
}

std::string undosText(int count) {
    // The longest int takes 11 characters, so with the X and the terminator 13 of the 16 bytes are
    // used at most.
    char text[16];
    std::snprintf(text, sizeof text, "X%d", count);
    return text;
}

}  // namespace

UndoManager* UndoManager::getInstance() {
    if (!instance)
        instance = new UndoManager();
    return instance;
}

void UndoManager::destroyInstance() {
    delete instance;
    // Without this the next getInstance would return the deleted object; with it, a new manager
    // with fresh state is made.
    instance = nullptr;
}

// A remote amount of 0 or more is used as it is, so 0 switches the undo off. A negative one gives
// one undo for each ten rows begun: 20 rows give 2, 24 rows give 2 + 1 = 3, and no rows or no mode
// give 0.
int UndoManager::UndoAmountFor(int remote, BaseRezedosMode* mode) {
    if (remote >= 0)
        return remote;
    if (!mode)
        return 0;
    const int rows = std::max(mode->GetNumbersOfRows(), 0);
    return rows / 10 + (rows % 10 != 0 ? 1 : 0);
}

std::string UndoManager::ErrorMessage(int type) {
    switch (type) {
        case ERROR_NO_INTERNET:
            return "There is no internet \n     connection!";
        case ERROR_NO_VIDEO:
            return "There is no video ad availble!";
        case ERROR_NOTHING_CHANGED:
            return "Nothing has changed!";
        default:
            return "";
    }
}

// --- The level ---------------------------------------------------------------------------------

void UndoManager::Init(ArcadeLevelLayer* layer, b2World* /*world*/, BaseRezedosMode* mode, int moves) {
    layer_ = layer;
    amount_ = UndoAmountFor(HostInterface::getUndoFeatureAmount(), mode);
    // With no undos to give, neither the button nor a copy of the board is made. amount_ stays for
    // the later levels, which NewLevelStarted judges by it.
    if (amount_ <= 0) {
        undosLeft_ = 0;
        return;
    }
    AddUndoButton();
    startLevel(mode, moves);
}

void UndoManager::NewLevelStarted(b2World* /*world*/, BaseRezedosMode* mode, int moves) {
    if (amount_ >= 1) {
        startLevel(mode, moves);
        return;
    }
    if (menu_) {
        menu_->setVisible(false);
        menu_->setEnabled(false);
    }
}

void UndoManager::startLevel(BaseRezedosMode* mode, int moves) {
    // Until SaveRezedosMapCopy has run to its end there is nothing to go back to, and
    // UndoBtnClicked refuses while this is false.
    saved_ = false;
    // In a restart made for an undo, movesLeft_ still holds the count the restore needs, so the
    // new level's moves must not replace it.
    if (!undoPending_ && maxMoves_ >= moves)
        movesLeft_ = moves;
    SaveRezedosMapCopy(nullptr, mode);
    if (moves >= 0) {
        if (movesLeft_ < 1)
            movesLeft_ = moves;
        maxMoves_ = moves;
    }
    undosLeft_ = amount_;
    showUndosLeft();
}

// The copies get no bodies: they never enter the scene or the world.
void UndoManager::SaveRezedosMapCopy(b2World* /*world*/, BaseRezedosMode* mode) {
    if (!mode)
        return;
    ClearRezedosMapCopy();
    savedDolls_.clear();
    savedRopes_.clear();
    mode_.reset(mode);
    scene_ = mode->GetProtocol();
    if (!scene_)
        return;
    const SharedMembers* m = SharedMembers::getInstance();
    const double d = m->ballSize;
    // Every row down to the deepest holding a bubble, empty rows above it included.
    int deepest = -1;
    // Cells of colour COLOR_NONE do not count as bubbles here. On an empty board deepest stays -1,
    // the copy loop does not run, and the copy is valid but empty.
    for (auto& [r, cells] : scene_->GetRezedos()) {
        for (auto& [c, ball] : cells) {
            if (ball && ball->GetColor() != COLOR_NONE)
                deepest = std::max(deepest, r);
        }
    }
    DollsRezedoManager* dolls = scene_->GetDollsRezedoManager();
    BallRopeManager* ropes = scene_->GetRopeManager();
    std::map<int, std::pair<int, int>> cellOfUid;
    std::set<const BallRope*> ropesSeen;
    for (int r = 0; r <= deepest; ++r) {
        // The index creates the row even when no bubble is in it, so GetRezedoAtIndex can tell a
        // saved empty row from one that was never saved.
        std::map<int, eng::RefPtr<Ball>>& row = savedBoard_[r];
        for (int c = 0; c < m->columnsCount; ++c) {
            Ball* ball = scene_->GetRezedoAtIndex(r, c);
            if (!ball)
                continue;
            // Odd rows are shifted right by half a bubble and rows lie 0.85 of a bubble apart.
            // With a ball size of 40, row 1, column 2 is at 80 + 20 = 100 right of boardLeftX and
            // 34 below boardTopY.
            const float x = static_cast<float>(c * d + m->boardLeftX + (r % 2 != 0 ? d / 2 : 0.0));
            const float y = static_cast<float>(m->boardTopY - r * 0.85 * d);
            eng::RefPtr<Ball> copy(
                new Ball(nullptr, x, y, static_cast<float>(d), static_cast<float>(d), COLOR_NONE, c, r));
            // The RefPtr holds its own reference, so the one from new is given back; otherwise the
            // copy would outlive its place in savedBoard_.
            copy->release();
            copy->copyVisualFrom(ball, false, true);
            row[c] = copy;
            // Ropes name their ends by uid, but the restore can only find bubbles by cell, so this
            // map translates one into the other.
            cellOfUid[ball->GetUID()] = {r, c};
            if (dolls && !dolls->getTeddyFrameName(ball).empty())
                savedDolls_.push_back({{r, c}, dolls->getTeddyFrameName(ball)});
        }
    }
    if (ropes) {
        for (const auto& [uid, cell] : cellOfUid) {
            for (const BallRope* rope : ropes->GetRopesOf(uid)) {
                auto a = cellOfUid.find(rope->GetUIDA());
                auto b = cellOfUid.find(rope->GetUIDB());
                // A rope is met once from each of its ends, and the set lets it through only the
                // first time. It is inserted last in the test, so a rope with an end outside the
                // copied cells is never recorded.
                if (a != cellOfUid.end() && b != cellOfUid.end() && ropesSeen.insert(rope).second)
                    savedRopes_.push_back({a->second, b->second});
            }
        }
    }
    SaveCannonBallsColors();
    BucketManager* bucket = BucketManager::getInstance();
    // While the bucket is clickable the counter saved earlier is kept. Only the arcade mode has
    // such a counter, hence the cast.
    if (!bucket->GetBucketClickable()) {
        if (auto* arcade = dynamic_cast<ArcadeRezedosMode*>(mode))
            savedBucketCounter_ = arcade->GetBucketCounter();
    }
    saved_ = true;
}

void UndoManager::SaveCannonBallsColors() {
    if (!scene_)
        return;
    // The restore reads the colours back in this same order: current ball, next ball, boost ball.
    // An empty slot is saved as COLOR_NONE.
    Ball* balls[3] = {scene_->GetMyBall(), scene_->GetNextBall(), scene_->GetBoostBall()};
    for (int i = 0; i < 3; ++i) cannonColours_[i] = balls[i] ? balls[i]->GetColor() : COLOR_NONE;
}

void UndoManager::ClearRezedosMapCopy() {
    // Only the copies are let go; the row and column keys stay with null pointers. Whoever walks
    // savedBoard_ must therefore skip null entries, as the restore does.
    for (auto& [r, row] : savedBoard_) {
        for (auto& [c, copy] : row) copy.reset(nullptr);
    }
    std::fill(std::begin(cannonColours_), std::end(cannonColours_), 0);
}

// --- Moves -------------------------------------------------------------------------------------

void UndoManager::SetMovesLeft(int moves) {
    // The count is frozen while an undo is pending, and a value above the level's maximum is
    // ignored: with a maximum of 20, 19 is taken and 25 is not.
    if (!undoPending_ && maxMoves_ >= moves)
        movesLeft_ = moves;
}

void UndoManager::SetMaxMoves(int moves) {
    if (moves < 0)
        return;
    // movesLeft_ is filled only when it holds no moves, so raising the maximum during a level
    // leaves the current count alone.
    if (movesLeft_ <= 0)
        movesLeft_ = moves;
    maxMoves_ = moves;
}

// --- The restore -------------------------------------------------------------------------------

Ball* UndoManager::GetRezedoAtIndex(int row, int col) const {
    auto savedRow = savedBoard_.find(row);
    if (savedRow == savedBoard_.end()) {
        ENG_LOGW("board", "undo: row %d was never saved", row);
        return nullptr;
    }
    auto copy = savedRow->second.find(col);
    return copy == savedRow->second.end() ? nullptr : copy->second.get();
}

void UndoManager::SetLevelUsingUndoLogic(BoardProtocol* board) {
    // Without a board the pending undo is given up, which lets the move count and the charges be
    // updated again.
    if (!board) {
        undoPending_ = false;
        return;
    }
    ArmorRezedoManager* armor = board->GetArmorRezedoManager();
    TurnRezedoManager* turns = board->GetTurnRezedoManager();
    for (auto& [r, row] : savedBoard_) {
        for (auto& [c, copy] : row) {
            if (!copy)
                continue;
            Ball* ball = board->GetRezedoAtIndex(r, c, true);
            if (!ball)
                continue;
            ball->copyVisualFrom(copy.get(), false, false);
            // Armour and countdown labels are kept by their managers, so copying the bubble's look
            // is not enough and each has to be registered again for the new bubble.
            if (armor && copy->GetArmorLevel() > 0)
                armor->addArmorRezedo(ball, copy->GetArmorLevel());
            if (turns && copy->GetTurnRezedoCounter() > 0)
                turns->addTurnRezedo(ball, copy->GetTurnRezedoCounter());
        }
    }
    // Dolls and ropes look up their bubbles by cell, so they come after the loop that fills the
    // board. The dolls are numbered from 1 in the order they were saved, row by row; a cell
    // without a bubble uses up no number.
    if (DollsRezedoManager* dolls = board->GetDollsRezedoManager()) {
        int index = 0;
        for (const auto& [cell, frame] : savedDolls_) {
            if (Ball* ball = board->GetRezedoAtIndex(cell.first, cell.second))
                dolls->addDollbuble(ball, ++index);
        }
    }
    if (BallRopeManager* ropes = board->GetRopeManager()) {
        for (const auto& [a, b] : savedRopes_)
            ropes->addRope(board->GetRezedoAtIndex(a.first, a.second),
                           board->GetRezedoAtIndex(b.first, b.second));
    }
    // Redrawn after armour, dolls and ropes are in place, and for the whole board, including
    // bubbles that had no copy.
    for (auto& [r, cells] : board->GetRezedos()) {
        for (auto& [c, ball] : cells) {
            if (ball)
                ball->updateSprite();
        }
    }
    if (scene_) {
        Ball* balls[3] = {scene_->GetMyBall(), scene_->GetNextBall(), scene_->GetBoostBall()};
        for (int i = 0; i < 3; ++i) {
            if (!balls[i])
                continue;
            balls[i]->SetColor(cannonColours_[i]);
            balls[i]->updateSprite();
        }
    }
    // movesLeft_ is the count after the shot, so the shot is given back by adding one: 19 left
    // becomes 20.
    ENG_LOGI(kModule, "undo: the board of before the last shot is back, %d moves", movesLeft_ + 1);
    if (layer_)
        layer_->SetMoves(movesLeft_ + 1);
    BoostManager* boosts = BoostManager::getInstance();
    // The boost the shot fired comes back onto the cannon, and the charges as they were.
    if (boosts->GetBoostWasFiredOnLastShoot() && lastName_ != NAME_NONE)
        boosts->BoosterPurchase(lastName_, lastType_, 1, true);
    // Only a charge that was not full is written back; one at 100 is left as the restarted level
    // has it.
    if (bombCharge_ < 100.f)
        boosts->SetTimerProgressTo(NAME_BOMB, bombCharge_);
    if (fireballCharge_ < 100.f)
        boosts->SetTimerProgressTo(NAME_FIREBALL, fireballCharge_);
    BucketManager* bucket = BucketManager::getInstance();
    if (bucket->IsBucketActive()) {
        bucket->TutorialStop();
        bucket->DrawBucketSequence(savedBucketCounter_, true);
        if (auto* arcade = dynamic_cast<ArcadeRezedosMode*>(mode_.get()))
            arcade->SetBucketCounter(savedBucketCounter_);
        if (cannonColours_[MY_BALL] == kBucketBombColour)
            bucket->BucketActivateAfterAdvertase();
    }
    // Cleared last: until here the flag keeps SetMovesLeft and UpdateLastPercentageProgress from
    // changing the values read above.
    undoPending_ = false;
}

// --- The boosts' hooks -------------------------------------------------------------------------

void UndoManager::SetUndoButtonVisiblity(bool visible) {
    if (!menu_)
        return;
    // A request to show the button is overruled when no undos are left, so callers need not check
    // the count.
    const bool on = visible && undosLeft_ > 0;
    menu_->setVisible(on);
    menu_->setEnabled(on);
}

void UndoManager::UpdateLastNameAndTypeForUndo(Name name, Type type) {
    lastName_ = name;
    lastType_ = type;
}

void UndoManager::UpdateLastPercentageProgress(Name name) {
    // Only these two boosts have a saved charge. During a pending undo the restarted level's
    // charges must not replace those of before the shot.
    if (undoPending_ || (name != NAME_BOMB && name != NAME_FIREBALL))
        return;
    (name == NAME_BOMB ? bombCharge_ : fireballCharge_) = BoostManager::getInstance()->GetTimerProgress(name);
}

// --- The button --------------------------------------------------------------------------------

void UndoManager::AddUndoButton() {
    if (!layer_ || menu_)
        return;
    eng::MenuItemSprite* button =
        eng::MenuItemSprite::create(frameSprite("undo_btn.png"), frameSprite("undo_btn.png"),
                                    frameSprite("undo_btn.png"), [this](eng::Ref*) { UndoBtnClicked(); });
    // The scene's cannon body as it shows, else the body's frame.
    const eng::Sprite* bodySprite = layer_->GetBodySprite();
    const eng::SpriteFrame* body = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("body.png");
    const eng::Size bodySize = bodySprite ? bodySprite->getBoundingBox().size
                               : body     ? body->getOriginalSize()
                                          : eng::Size(100.f, 100.f);
    const float imageWidth = button->getContentSize().width;
    // Makes the button UNDO_BTN_SCALE times as wide as the cannon body, whatever the image's size;
    // an empty image keeps scale 1 and avoids a division by zero.
    const float scale = imageWidth > 0.f ? UNDO_BTN_SCALE * bodySize.width / imageWidth : 1.f;
    button->setScale(scale);
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    // The offsets are multiples of the cannon body's size, so the button keeps its place beside it
    // at any scale, and the banner's height is added to lift it clear of the banner.
    button->setPosition(
        eng::Vec2(window.width / 2.f - UNDO_BTN_POS_X * bodySize.width,
                  UNDO_BTN_POS_Y * bodySize.height +
                      static_cast<float>(MediationManager::getInstance()->getBannerHeight(false))));
    // ScaleTo sets an absolute scale, so both targets carry the factor `scale`; without it the
    // pulse would undo the fitting above. One pulse lasts 1.4 seconds.
    button->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::ScaleTo::create(0.7f, 0.9f * scale, 0.8f * scale), eng::ScaleTo::create(0.7f, scale, scale)})));
    buildUndoAmountGUI(button);
    menu_ = eng::Menu::create({button});
    // With the menu at the origin, the button's position counts directly in the layer's
    // coordinates.
    menu_->setPosition(eng::Vec2());
    menu_->setAnchorPoint(eng::Vec2());
    layer_->addChild(menu_, 7);
    button_ = button;
}

void UndoManager::buildUndoAmountGUI(eng::MenuItemSprite* button) {
    const eng::Size size = button->getContentSize();
    eng::Sprite* tag = frameSprite("video_tag.png");
    tag->setAnchorPoint(eng::Vec2(0.f, 0.5f));
    tag->setPosition(eng::Vec2(size.width, 0.4f * size.height));
    if (tag->getContentSize().width > 0.f)
        tag->setScale(size.width / tag->getContentSize().width);
    tag->setRotation(40.f);
    button->addChild(tag, 10);
    eng::Sprite* amount = frameSprite("boost_amount.png");
    amount->setPosition(eng::Vec2(size.width / 2.f, size.height / 2.f));
    if (amount->getContentSize().width > 0.f)
        amount->setScale(0.8f * size.width / amount->getContentSize().width);
    // One step below the button's own order, which is 0 - 1 = -1 for a new button, so it is drawn
    // before the video tag at 10.
    button->addChild(amount, button->getLocalZOrder() - 1);
    badge_ =
        eng::Label::createWithTTF(undosText(amount_), SharedFiles::getInstance()->GetRezedoScoreFont(), 24.f);
    const eng::Size badgeSize = amount->getContentSize();
    badge_->setPosition(eng::Vec2(badgeSize.width / 2.f, 0.45f * badgeSize.height));
    // Sized in the unscaled units of its parent, whose scale it inherits: on an image 100 high, a
    // label 24 high gets 48 / 24 = 2.
    if (badge_->getContentSize().height > 0.f && badgeSize.height > 0.f)
        badge_->setScale(0.48f * badgeSize.height / badge_->getContentSize().height);
    amount->addChild(badge_, 3);
}

void UndoManager::showUndosLeft() {
    badgeText_ = undosText(undosLeft_);
    if (badge_)
        badge_->setString(badgeText_);
    if (!menu_)
        return;
    // Without a badge to show the count the button stays hidden, even if undos are left.
    const bool on = badge_ && undosLeft_ > 0;
    menu_->setVisible(on);
    menu_->setEnabled(on);
}

void UndoManager::UndoBtnClicked() {
    if (undosLeft_ <= 0 || movesLeft_ <= 0 || inProgress_ || (layer_ && layer_->getIsWinGameSeqRunning()))
        return;
    // A shot still under way has its copy taken already: the undo waits for its turn.
    if (mode_ && mode_->GetIfTouched())
        return;
    // Blocks further taps while a video or popup is up. Each way out has to clear it again:
    // OnVideoCompleted does so for the video, ShowErrorPopUp and its callbacks for the errors.
    inProgress_ = true;
    // As many moves left as the level began with means no shot has been made, so there is nothing
    // to take back.
    if (!saved_ || movesLeft_ == maxMoves_) {
        ShowErrorPopUp(ERROR_NOTHING_CHANGED);
        return;
    }
    if (!ZintrelClient::ziHasInternetConnection()) {
        ShowErrorPopUp(ERROR_NO_INTERNET);
        return;
    }
    VideoAds* videos = VideoAds::getInstance();
    if (videos->isVideoLoadingInProgress()) {
        ShowErrorPopUp(ERROR_NO_VIDEO);
        return;
    }
    if (NewQaPopup::getInstance()->getCheatsActive()) {
        OnVideoCompleted();
        return;
    }
    videos->Show(
        kVideoZone, kVideoType, [this]() { OnVideoCompleted(); }, kVideoLayer);
}

void UndoManager::OnVideoCompleted() {
    // Cleared before the skip test, so after a skipped video the button works again and no undo
    // has been spent.
    inProgress_ = false;
    if (VideoAds::getInstance()->getSkiped() && !NewQaPopup::getInstance()->getCheatsActive()) {
        ENG_LOGI(kModule, "undo: the video was skipped; nothing is restored");
        return;
    }
    ENG_LOGI(kModule, "undo: granted, the level restarts from the copy");
    // Both flags must be set before the restart below, since startLevel and SetMovesLeft go by
    // undoPending_ to spare the saved move count.
    saved_ = false;
    undoPending_ = true;
    if (layer_) {
        layer_->newGameButtonClicked(nullptr, 0);
    } else {
        ENG_LOGW(kModule, "undo: no level scene to restart; the undo waits for the next build");
    }
    --undosLeft_;
    showUndosLeft();
}

void UndoManager::ShowErrorPopUp(int type) {
    if (errorPopup_) {
        inProgress_ = false;
        return;
    }
    // The callbacks hold this layer by value, so opening and closing are reported to the layer the
    // popup was made on, even if layer_ changes meanwhile.
    ArcadeLevelLayer* layer = layer_;
    errorPopup_ = layer ? ErrorPopup::Create(
                              layer, "Sorry", ErrorMessage(type),
                              [this, layer]() {
                                  layer->OnPopUpClosed();
                                  inProgress_ = false;
                                  errorPopup_ = nullptr;
                              },
                              true, true)
                        : nullptr;
    // No popup means no callback will come, so inProgress_ is cleared here; otherwise the undo
    // button would stay blocked.
    if (!errorPopup_) {
        ENG_LOGW(kModule, "undo: \"Sorry\" / \"%s\" cannot be shown", ErrorMessage(type).c_str());
        inProgress_ = false;
        return;
    }
    errorPopup_->SetOpenCallBackFunc([layer]() { layer->OnPopUpOpened(); });
    // A popup can also go without its close callback, so the same two fields are reset here; a
    // stale errorPopup_ would keep later errors from being shown.
    errorPopup_->SetAfterPopupLKilledCallback([this]() {
        errorPopup_ = nullptr;
        inProgress_ = false;
    });
    errorPopup_->Open();
    errorPopup_->release();
}

}  // namespace puzzle
