/*
 * Runs the console's gameplay tab. OpenGamePlayPanel binds each row: its step controls get a step
 * as tag, its set control gets a handler. A finished touch on a step control adds the tag to that
 * row's counter member and redraws the text; a finished touch on the set control uses the counter
 * on the wallet, the map, the level or the shared state, then the console closes. Step controls
 * change only this object and its texts, except step 1 of the coins and energy rows, which acts on
 * stored state at once.
 */
#include "qa/NewQaGamePlayPanel.h"

#include "app/SharedMethods.h"
#include "board/SharedMembers.h"
#include "economy/Wallet.h"
#include "engine/base/Log.h"
#include "engine/store/UserDefault.h"
#include "engine/text/Label.h"
#include "engine/ui/Widget.h"
#include "level/ArcadeLevelLayer.h"
#include "map/LevelsMapLayer.h"
#include "qa/NewQaPopup.h"
#include "qa/QaTab.h"

namespace {

// The console's step values, which the step controls carry as tags.
constexpr const auto& kSteps = NewQaPopup::kSteps;

constexpr const char* kTab = "gameplay_panel";
// A touch listener is called for several phases of one touch; the handlers compare with this
// phase, so one press counts once.
constexpr auto kEnded = eng::ui::Widget::TouchEventType::ENDED;

// The event mode whose map registers its coin label with the console.
constexpr int kRevovoRazuvMode = 2;

// The ceiling for the "+1" heart control; only PlusOrMinusEnergy tests it.
constexpr int kMaxEnergy = 5;

}  // namespace

NewQaGamePlayPanel::NewQaGamePlayPanel(eng::Node* console) : console_(console) {}

NewQaGamePlayPanel::~NewQaGamePlayPanel() = default;

void NewQaGamePlayPanel::Init() {
    // Crosswise with the features tab, whose own Init resets the gameplay button. The console runs
    // both Init methods together before it opens a tab, so both buttons end up reset.
    QaTab::reset(console_, "features_panel");
}

void NewQaGamePlayPanel::OpenGamePlayPanel() {
    QaTab::playClickSound();
    eng::ui::Widget* tab = QaTab::select(console_, kTab);
    // A layout without this tab button leaves every row unbound, the energy row included.
    if (!tab)
        return;
    using Self = NewQaGamePlayPanel;
    // The rows are the tab button's children (the energy row may be anywhere in the layout).
    auto row = [tab](const char* name) { return QaTab::child(tab, name); };
    // The moves row's "+100" carries 50; the win row's choices are plain numbers; the skip row's
    // set control is named like the moves row's.
    binder_.bindRow(row("level_panel_external"),
                    {{"+1", kSteps[1]}, {"+10", kSteps[4]}, {"+100", kSteps[11]}}, this, &Self::Add_levels,
                    "level_btn", &Self::OpenLevelsClicked);
    binder_.bindRow(row("coins_panel_external"),
                    {{"+1", kSteps[1]}, {"+10", kSteps[4]}, {"+100", kSteps[11]}}, this, &Self::Add_coins,
                    "coins_btn", &Self::GetCoinsBTNClicked);
    binder_.bindRow(row("skip_level_external"),
                    {{"+10", kSteps[4]}, {"+100", kSteps[11]}, {"+500", kSteps[12]}}, this, &Self::Skip_level,
                    "moves_btn", &Self::SkipBTNClicked);
    binder_.bindRow(row("moves_panel_external"), {{"+1", kSteps[1]}, {"+10", kSteps[4]}, {"+100", kSteps[8]}},
                    this, &Self::Add_moves, "moves_btn", &Self::SetMovesClicked);
    // Looked up from the console rather than from the tab button, because this row need not be a
    // child of the tab.
    binder_.bindRow(QaTab::find(console_, "energy_panel_external"), {{"+1", kSteps[1]}, {"-1", kSteps[15]}},
                    this, &Self::PlusOrMinusEnergy, "energy_btn", &Self::SetEnergyClicked);
    binder_.bindRow(row("win_level_external"), {{"+1", 1}, {"+2", 2}, {"+3", 3}}, this, &Self::AddStarsOnLvl,
                    "win_btn", &Self::ClearLinesBTNClicked);
    binder_.bindRow(row("time_panel_external"),
                    {{"+1_MIN", kSteps[1]}, {"+1_hr", kSteps[9]}, {"+12_hrs", kSteps[14]}}, this,
                    &Self::Add_time, "time_btn", &Self::SetTimeClicked);
    binder_.bindRow(row("stars_panel_external"),
                    {{"+10", kSteps[4]}, {"+25", kSteps[7]}, {"+75", kSteps[10]}}, this, &Self::Add_stars,
                    "stars_btn", &Self::SetStarsClicked);
    binder_.bindRow(row("bomb_panel_external"), {{"+5", kSteps[3]}, {"+10", kSteps[4]}, {"+25", kSteps[7]}},
                    this, &Self::Add_bombs, "bomb_btn", &Self::SetBombsClicked);
    binder_.bindRow(row("event_levels_panel_external"),
                    {{"+1", kSteps[1]}, {"+5", kSteps[3]}, {"+15", kSteps[5]}}, this, &Self::Add_event_levels,
                    "event_levels_btn", &Self::SetLevelsClicked);
}

void NewQaGamePlayPanel::show(const char* display, const char* text, const std::string& value) const {
    QaTab::showText(console_, display, text, value);
}

void NewQaGamePlayPanel::addStep(int& counter, eng::Ref* sender, const char* display,
                                 const char* text) const {
    // The method can be const because the counter arrives by reference: the caller picks which
    // member grows, and nothing else here is written.
    QaTab::countStep(console_, counter, sender, display, text);
}

// --- Step controls -----------------------------------------------------------------------------

void NewQaGamePlayPanel::Add_levels(eng::Ref* sender, TouchType type) {
    if (type == kEnded)
        addStep(levels_, sender, "level_panel", "level_txt");
}

void NewQaGamePlayPanel::Add_coins(eng::Ref* sender, TouchType type) {
    if (type != kEnded)
        return;
    QaTab::playClickSound();
    const int step = QaTabBinder::stepOf(sender);
    // A tag of 1 is a reset and not an increment. With 30 counted it leaves coins_ at 0, and a tag
    // of 10 after that gives 10.
    if (step == 1) {
        // The smallest step empties the wallet at once, whether or not the coins are set later.
        Wallet::getInstance()->SetCoinsCount(0);
        coins_ = 0;
        ENG_LOGI("qa", "coins set to 0");
    } else {
        coins_ += step;
    }
    // Runs for both branches, so the text also goes back to 0 after a reset.
    show("coins_panel", "coins_txt", std::to_string(coins_));
}

void NewQaGamePlayPanel::Skip_level(eng::Ref* sender, TouchType type) {
    if (type == kEnded)
        addStep(skip_, sender, "skip_level", "skip_txt");
}

void NewQaGamePlayPanel::Add_moves(eng::Ref* sender, TouchType type) {
    if (type == kEnded)
        addStep(moves_, sender, "moves_panel", "moves_txt");
}

void NewQaGamePlayPanel::PlusOrMinusEnergy(eng::Ref* sender, TouchType type) {
    if (type != kEnded)
        return;
    QaTab::playClickSound();
    const int step = QaTabBinder::stepOf(sender);
    if (step == 1) {
        // Back to no segment, with the install campaign's answer to be applied again.
        eng::UserDefault* store = eng::UserDefault::getInstance();
        // The info tab reads this same key for its user type line, so that line shows the state
        // for 0 afterwards.
        store->setIntegerForKey("seg_type_of_user", 0);
        puzzle::SharedMembers::getInstance()->SetNeedToCheckCampaign(true);
        store->flush();
        ENG_LOGI("qa", "segment reset, the campaign to be checked again");
        // The reset above runs on each "+1" touch, also at the ceiling: with energy_ at 5 the key
        // is written again and the count stays 5.
        if (energy_ < kMaxEnergy)
            ++energy_;
    } else if (step == -1 && energy_ != 0) {
        --energy_;
    }
    // The two tests above keep energy_ within 0 to 5, so the text is redrawn after every finished
    // touch, even one that changed nothing, such as "-1" at 0.
    if (energy_ >= 0 && energy_ <= kMaxEnergy)
        show("energy_panel", "energy_txt", std::to_string(energy_));
}

void NewQaGamePlayPanel::AddStarsOnLvl(eng::Ref* sender, TouchType type) {
    if (type != kEnded)
        return;
    QaTab::playClickSound();
    // The choice is assigned and not added: "+2" followed by "+3" leaves 3. No text shows it.
    winStars_ = QaTabBinder::stepOf(sender);
}

void NewQaGamePlayPanel::Add_time(eng::Ref* sender, TouchType type) {
    if (type != kEnded)
        return;
    QaTab::playClickSound();
    // The counter is a double while the tags are whole numbers; tags of 1 and then 60 give 61
    // minutes.
    minutes_ += QaTabBinder::stepOf(sender);
    show("time_change_panel", "time_txt_counter", SharedMethods::ToString(minutes_));
}

void NewQaGamePlayPanel::Add_stars(eng::Ref* sender, TouchType type) {
    if (type == kEnded)
        addStep(stars_, sender, "stars_change_panel", "stars_txt_counter");
}

void NewQaGamePlayPanel::Add_bombs(eng::Ref* sender, TouchType type) {
    if (type == kEnded)
        addStep(bombs_, sender, "bomb_change_panel", "bomb_txt_counter");
}

void NewQaGamePlayPanel::Add_event_levels(eng::Ref* sender, TouchType type) {
    if (type == kEnded)
        addStep(eventLevels_, sender, "event_levels_change_panel", "event_levels_txt_counter");
}

// --- Set controls ------------------------------------------------------------------------------

void NewQaGamePlayPanel::OpenLevelsClicked(eng::Ref* /*sender*/, TouchType type) {
    if (type != kEnded)
        return;
    QaTab::playClickSound();
    OpenLevels(levels_);
}

void NewQaGamePlayPanel::OpenLevels(int n) {
    // The console closes for every kind of host, also for those where the switch below does
    // nothing.
    QaTab::closeConsole();
    switch (QaTab::hostKind()) {
        case NewQaPopup::kFromMap:
            // `n` is the level to reach, so the levels before it are the ones passed: n = 11 hands
            // over 10.
            SharedMethods::UpdateLevelsInPuzzleMode(n - 1, 1, true);
            ENG_LOGI("qa", "levels 1 to %d passed with one star", n - 1);
            break;
        case NewQaPopup::kFromEventMap:
            SharedMethods::UpdateLevelsInChallengeMode(n - 1);
            ENG_LOGI("qa", "event moved to its level %d", n - 1);
            break;
        default:
            break;
    }
}

void NewQaGamePlayPanel::GetCoinsBTNClicked(eng::Ref* /*sender*/, TouchType type) {
    if (type != kEnded)
        return;
    QaTab::playClickSound();
    QaTab::closeConsole();
    const puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    // Null when no coin label is registered with the console; the wallet is still changed below.
    eng::Label* label = QaTab::coinLabel();
    // The shown sum is taken from the wallet before SetOrAddCoins runs: 200 held and 50 counted
    // show 250. Moving this below that call would risk counting the 50 twice.
    if (members->gameMode == kRevovoRazuvMode && label && !members->inLevel)
        label->setString(std::to_string(Wallet::getInstance()->GetCoinsCount() + coins_));
    // coins_ keeps its value after this; it starts at 0 again when the next opening makes a new
    // controller.
    SharedMethods::SetOrAddCoins(coins_, false, true);
    if (coins_ >= 1)
        ENG_LOGI("qa", "coins +%d (Cheats)", coins_);
}

void NewQaGamePlayPanel::SkipBTNClicked(eng::Ref* /*sender*/, TouchType type) {
    if (type != kEnded)
        return;
    QaTab::playClickSound();
    if (QaTab::hostKind() == NewQaPopup::kFromMap) {
        // The kind of host is only a number, so the cast confirms the node's real type. With
        // another type or no host it yields null, and the console just closes.
        if (auto* map = dynamic_cast<puzzle::LevelsMapLayer*>(QaTab::host())) {
            map->scrollToSpecificLevel(skip_, true);
            ENG_LOGI("qa", "map scrolled to level %d", skip_);
        }
    }
    QaTab::closeConsole();
}

void NewQaGamePlayPanel::SetMovesClicked(eng::Ref* /*sender*/, TouchType type) {
    if (type != kEnded)
        return;
    // Only in a level does this control click and act; on other hosts it closes the console
    // without a sound of its own.
    if (QaTab::hostKind() == NewQaPopup::kFromLevel) {
        QaTab::playClickSound();
        if (auto* level = dynamic_cast<puzzle::ArcadeLevelLayer*>(QaTab::host())) {
            level->SetMoves(moves_);
            ENG_LOGI("qa", "moves set to %d", moves_);
        }
    }
    QaTab::closeConsole();
}

void NewQaGamePlayPanel::SetEnergyClicked(eng::Ref* /*sender*/, TouchType type) {
    if (type != kEnded)
        return;
    QaTab::playClickSound();
    // Replaces the heart count with the counter, which starts at 0 and not at the present count.
    // Pressing set without a step therefore sets 0 hearts.
    puzzle::SharedMembers::getInstance()->SetEnergyCountOfRevovoRazuv(energy_);
    ENG_LOGI("qa", "event hearts set to %d", energy_);
    QaTab::closeConsole();
}

void NewQaGamePlayPanel::ClearLinesBTNClicked(eng::Ref* /*sender*/, TouchType type) {
    if (type != kEnded)
        return;
    QaTab::playClickSound();
    // The console is closed before the win starts, unlike the moves control, which acts first and
    // closes last.
    QaTab::closeConsole();
    if (QaTab::hostKind() == NewQaPopup::kFromLevel) {
        if (auto* level = dynamic_cast<puzzle::ArcadeLevelLayer*>(QaTab::host())) {
            ENG_LOGI("qa", "level won with %d stars", winStars_);
            level->QaWinLevel(winStars_);
        }
    }
    // A choice serves one press, whether or not a level was there to win: after "+3" and this
    // control, the next press without a choice stands for 1 star.
    winStars_ = 1;
}

void NewQaGamePlayPanel::SetTimeClicked(eng::Ref* /*sender*/, TouchType type) {
    if (type != kEnded)
        return;
    QaTab::playClickSound();
    // Only the counter is cleared. The text keeps its last value until the next step redraws it.
    minutes_ = 0.0;
    QaTab::closeConsole();
}

// The counting rows without an effect of their own: their set controls only close the console.
void NewQaGamePlayPanel::SetStarsClicked(eng::Ref* /*sender*/, TouchType type) {
    if (type == kEnded)
        QaTab::clickAndClose();
}

void NewQaGamePlayPanel::SetBombsClicked(eng::Ref* sender, TouchType type) {
    // Shares the stars row's handler, which does not read its sender; bombs_ is counted for the
    // text alone.
    SetStarsClicked(sender, type);
}

void NewQaGamePlayPanel::SetLevelsClicked(eng::Ref* sender, TouchType type) {
    // As for the bombs row: eventLevels_ is never applied to the event.
    SetStarsClicked(sender, type);
}
