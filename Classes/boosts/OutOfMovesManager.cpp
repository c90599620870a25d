/*
 * Runs the offer shown when a player is out of moves: it picks a package by step, writes it into
 * the popup and later delivers it to the level. The step in oomType_ selects a row through
 * PackageFor, and the result is kept in package_, which both the popup texts and provideContent
 * read. The popup must therefore be filled before the package is delivered, or the level receives
 * whatever package was there before. Most entry points return at once outside game mode 0. The
 * video variant of the popup depends on step, player segment, remote switch, a ready video and the
 * network.
 */
#include "boosts/OutOfMovesManager.h"

#include <string>

#include "app/LogManager.h"
#include "board/SharedMembers.h"
#include "boosts/BoostManager.h"
#include "economy/MonetizingRemoteConfig.h"
#include "economy/RoiOrOrg.h"
#include "economy/VideoAds.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "level/ArcadeLevelLayer.h"
#include "online/ZintrelClient.h"
#include "popups/BasePopUp.h"
#include "popups/WidgetText.h"

namespace {

constexpr const char* kModule = "boosts";
constexpr const char* kLogTag = "OOM CPI";
constexpr int kVideoType = 5;
// Segments never offered more than step 3.
constexpr int kCappedStep = 3;

OutOfMovesManager* instance = nullptr;

// Same price and shots as step 1 of PackageFor, but with a different title.
OutOfMovesPackage resetPackage() {
    OutOfMovesPackage package;
    package.price = "15";
    package.shots = 5;
    package.panelKind = 1;
    package.title = "Add 5 extra shots";
    return package;
}

bool inMode0() {
    return OutOfMovesManager::IsModeIsActive();
}

// Accepts null, so callers can pass child lookups straight in. `disable` affects widgets only; a
// plain node is just made invisible.
void hide(eng::Node* node, bool disable) {
    if (!node)
        return;
    node->setVisible(false);
    if (auto* widget = dynamic_cast<eng::ui::Widget*>(node); widget && disable)
        widget->setEnabled(false);
}

const char* yesNo(bool value) {
    return value ? "true" : "false";
}

}  // namespace

OutOfMovesManager* OutOfMovesManager::getInstance() {
    if (!instance)
        instance = new OutOfMovesManager();
    return instance;
}

void OutOfMovesManager::destroyInstance() {
    delete instance;
    instance = nullptr;
}

// package_ is filled here as well because resetData returns early outside mode 0.
OutOfMovesManager::OutOfMovesManager() : package_(resetPackage()) {
    resetData();
}

bool OutOfMovesManager::IsModeIsActive() {
    return puzzle::SharedMembers::getInstance()->gameMode == 0;
}

void OutOfMovesManager::resetData() {
    if (!inMode0())
        return;
    package_ = resetPackage();
    oomType_ = 1;
    // Lets the next setParent take a new scene. The stored title scales are deliberately left out
    // of the reset, since they describe the layout and not the offer.
    layer_ = nullptr;
}

void OutOfMovesManager::resetPackageData() {
    if (inMode0())
        package_ = resetPackage();
}

void OutOfMovesManager::setParent(eng::Node* node) {
    // The first level scene wins: later ones are ignored until clearSprites or resetData empties
    // the pointer.
    if (!layer_)
        layer_ = dynamic_cast<puzzle::ArcadeLevelLayer*>(node);
}

void OutOfMovesManager::increaseOOMType() {
    if (inMode0() && oomType_ < kMaxStep)
        ++oomType_;
}

OutOfMovesPackage OutOfMovesManager::PackageFor(int step) {
    struct Row {
        const char* price;
        int fireballs, bombs, panel;
        const char* title;
        const char* amount1;
        const char* amount2;
    };
    // Indexed by step - 1. In the two-boost rows amount1 is the number of bombs and amount2 the
    // number of fireballs, so step 4 (2 fireballs, 1 bomb) reads "1", "2"; in the one-boost row
    // amount1 is the fireballs. The texts are kept apart from the counts, so change both together.
    // Steps 5 and 6 hold the same offer.
    static const Row kRows[kMaxStep] = {
        {"15", 0, 0, 1, "   5 EXTRA SHOTS", "", ""},
        {"19", 1, 0, 2, "5 SHOTS & FIREBALL", "1", ""},
        {"25", 1, 1, 3, "5 EXTRA SHOTS +\nFIREBALL + BOMB", "1", "1"},
        {"39", 2, 1, 3, "5 EXTRA SHOTS +\nFIREBALLS + BOMB", "1", "2"},
        {"49", 2, 2, 3, "5 EXTRA SHOTS +\nFIREBALLS + BOMBS", "2", "2"},
        {"49", 2, 2, 3, "5 EXTRA SHOTS +\nFIREBALLS + BOMBS", "2", "2"},
    };
    OutOfMovesPackage package;
    package.shots = 5;
    // Also keeps the index below inside the table. This offer puts its text in line1 and leaves
    // the title empty.
    if (step < 1 || step > kMaxStep) {
        package.price = "10";
        package.panelKind = 1;
        package.line1 = "Add 5 extra shots";
        return package;
    }
    // Step 3 reads row 2: 25 coins for 5 shots, a fireball and a bomb.
    const Row& row = kRows[step - 1];
    package.price = row.price;
    package.fireballs = row.fireballs;
    package.bombs = row.bombs;
    package.panelKind = row.panel;
    package.title = row.title;
    package.amount1 = row.amount1;
    package.amount2 = row.amount2;
    return package;
}

void OutOfMovesManager::initOOMPackageDetails(int step) {
    if (inMode0())
        package_ = PackageFor(step);
}

void OutOfMovesManager::InitCorrectOutOfMovesPopup(BasePopUp* popup) {
    if (!inMode0() || !popup)
        return;
    const int segment = RoiOrOrg::getInstance()->GetTypeOfUser();
    // The cap is written back to oomType_ and not to a copy. A capped player at step 3 who moves
    // up to 4 is brought back to 3 at the next fill and sees the 25-coin offer again.
    if (oomType_ > kCappedStep && (segment == NO_STATE || segment == ORG_LT || segment == CPI))
        oomType_ = kCappedStep;
    // Has to come before the texts, price and panel below, which all read package_.
    initOOMPackageDetails(oomType_);

    eng::ui::Widget* title = popup->getChildByName("out_of_txt");
    if (!title && titleScaleX_ == 0.f) {
        // A layout without the title at the first fill: no scale to keep, so the title is left
        // out rather than read.
        ENG_LOGW(kModule, "%s has no \"out_of_txt\"; the offer shows no title",
                 popup->getLayoutName().c_str());
    } else if (title) {
        // Zero means not measured yet. The layout's scale is taken once, before the first change
        // to it.
        if (titleScaleX_ == 0.f) {
            titleScaleX_ = title->getScaleX();
            titleScaleY_ = title->getScaleY();
        }
        setWidgetText(title, "\nWatch an ad to get\n" + package_.title);
        // The factor applies to the stored scale, not the current one, so it does not build up
        // over repeated fills: a layout scale of 0.5 becomes 0.4 at step 3 and is 0.5 again at
        // step 4.
        const float factor = oomType_ == kCappedStep ? kThirdStepTitleScale : 1.f;
        title->setScaleX(titleScaleX_ * factor);
        title->setScaleY(titleScaleY_ * factor);
        setWidgetText(dynamic_cast<eng::ui::Widget*>(title->getChildByName("out_of_txt1")), package_.line1);
        setWidgetText(dynamic_cast<eng::ui::Widget*>(title->getChildByName("out_of_txt2")), package_.line2);
    }
    // The price label may sit directly in the popup or inside the buy button, so both places are
    // written.
    setWidgetText(popup->getChildByName("boost_price_font"), package_.price);
    if (eng::ui::Widget* buy = popup->getChildByName("outof_buy_btn"))
        setWidgetText(dynamic_cast<eng::ui::Widget*>(buy->getChildByName("boost_price_font")),
                      package_.price);
    PanelSetup(popup, package_.panelKind);
    // Comes last because it may hide the price labels that were just filled.
    ChangePopupForCpiOrVid(popup);
}

void OutOfMovesManager::PanelSetup(BasePopUp* popup, int panelKind) {
    if (!inMode0() || !popup)
        return;
    eng::ui::Widget* moves = popup->getChildByName("moves_panel");
    eng::ui::Widget* oneBoost = popup->getChildByName("moves_boost_panel");
    eng::ui::Widget* twoBoosts = popup->getChildByName("moves_two_boost_panel");
    // All three are hidden first, so a popup filled before does not keep its old panel next to the
    // new one.
    for (eng::ui::Widget* panel : {moves, oneBoost, twoBoosts}) {
        if (panel)
            panel->setVisible(false);
    }
    // Kinds other than 2 and 3 use the plain moves panel. If the layout lacks the panel for kind 2
    // or 3, none is shown.
    if (panelKind == 2 && oneBoost) {
        oneBoost->setVisible(true);
        setWidgetText(dynamic_cast<eng::ui::Widget*>(oneBoost->getChildByName("boost_amount_txt")),
                      package_.amount1);
    } else if (panelKind == 3 && twoBoosts) {
        twoBoosts->setVisible(true);
        setWidgetText(dynamic_cast<eng::ui::Widget*>(twoBoosts->getChildByName("boost_1_amount_txt")),
                      package_.amount1);
        setWidgetText(dynamic_cast<eng::ui::Widget*>(twoBoosts->getChildByName("boost_2_amount_txt")),
                      package_.amount2);
    } else if (panelKind != 2 && panelKind != 3 && moves) {
        moves->setVisible(true);
    }
}

bool OutOfMovesManager::ChangePopupForCpiOrVidIsActive() {
    const bool stepValid = oomType_ <= 2;
    const bool segmentGood = RoiOrOrg::getInstance()->IsUserSegemetGoodForVideos();
    const bool remoteOn = MonetizingRemoteConfig::getInstance()->isConsecutiveOOMForCpiActive();
    LogManager::LogMessage(kLogTag, std::string("oomCountIsValid ") + yesNo(stepValid) +
                                        " isUserSegemetGoodForVideos " + yesNo(segmentGood) +
                                        ", isConsecutiveOOMForCpiActive " + yesNo(remoteOn));
    // The video and network checks run only when the first three hold. A log with three times
    // "true" followed by "active false" thus points to the video or the connection.
    const bool active = stepValid && segmentGood && remoteOn &&
                        VideoAds::getInstance()->canShow(kVideoType) &&
                        ZintrelClient::ziHasInternetConnection();
    LogManager::LogMessage(kLogTag, active ? "active true" : "active false");
    return active;
}

void OutOfMovesManager::ChangePopupForCpiOrVid(BasePopUp* popup) {
    if (!popup || !ChangePopupForCpiOrVidIsActive())
        return;
    hide(popup->getChildByName("ads_popup"), true);
    hide(popup->getChildByName("watch_ads_ico"), true);
    eng::ui::Widget* buy = popup->getChildByName("outof_buy_btn");
    if (auto* button = dynamic_cast<eng::ui::Button*>(buy))
        button->loadTextures("watch_btn.png", "watch_btn.png", "watch_btn.png");
    if (buy) {
        // These icons and labels are looked up under the button here and under the popup below,
        // since a layout may place them in either.
        hide(buy->getChildByName("coin_ico"), false);
        hide(buy->getChildByName("boost_price_font"), false);
    }
    for (const char* name : {"coin_ico", "boost_price_font", "recall_price"})
        hide(popup->getChildByName(name), false);
}

void OutOfMovesManager::provideContent(eng::Node* layer) {
    if (!inMode0())
        return;
    setParent(layer);
    // Delivery goes to the scene passed in, even when setParent has kept another one.
    auto* level = dynamic_cast<puzzle::ArcadeLevelLayer*>(layer);
    if (!level) {
        ENG_LOGW(kModule, "out-of-moves package for no level scene: nothing delivered");
        return;
    }
    level->AddMovesOrTime(package_.shots, 10, false);
    BoostManager* boosts = BoostManager::getInstance();
    // Step 4, for example, gives 5 shots, then 2 fireballs and 1 bomb as level boosts, which are
    // not written to the owned counts.
    if (package_.fireballs > 0) {
        boosts->SetBoost(NAME_FIREBALL, TYPE_LEVEL, package_.fireballs, false);
        boosts->RefreshBoosts();
    }
    if (package_.bombs > 0) {
        boosts->SetBoost(NAME_BOMB, TYPE_LEVEL, package_.bombs, false);
        boosts->RefreshBoosts();
    }
}
