/*
 * Lets a tester build up mission and boost amounts in steps and fire two host-related resets.
 * OpenFichersPanel binds each row's step controls to an Add handler and its set control to a
 * second handler. The Add handlers keep a running amount per row in this panel and show it. For
 * boosts the set control hands that amount to BoostManager through setOwned; for missions it just
 * closes the console. The work is done on the ENDED event, so one press counts once.
 */
#include "qa/NewQaFitchersPanel.h"

#include <string>

#include "board/SharedMembers.h"
#include "boosts/BoostManager.h"
#include "economy/RoiOrOrg.h"
#include "engine/base/Log.h"
#include "host/JniCall.h"
#include "qa/NewQaPopup.h"
#include "qa/QaTab.h"

namespace {

// The console's step values, which the step controls carry as tags.
constexpr const auto& kSteps = NewQaPopup::kSteps;

constexpr const char* kTab = "features_panel";
constexpr auto kEnded = eng::ui::Widget::TouchEventType::ENDED;

}  // namespace

NewQaFitchersPanel::NewQaFitchersPanel(eng::Node* console) : console_(console) {}

NewQaFitchersPanel::~NewQaFitchersPanel() = default;

void NewQaFitchersPanel::Init() {
    QaTab::reset(console_, "gameplay_panel");
}

void NewQaFitchersPanel::OpenFichersPanel() {
    QaTab::playClickSound();
    eng::ui::Widget* tab = QaTab::select(console_, kTab);
    // Without the tab no control is bound.
    if (!tab)
        return;
    using Self = NewQaFitchersPanel;
    // The numbers are positions in kSteps, not amounts: the "+10" control uses entry 4 and "+15"
    // entry 5. Reordering kSteps would change what these controls add.
    binder_.bindRow(QaTab::child(tab, "easy_mission_panel_external"),
                    {{"+1", kSteps[1]}, {"+10", kSteps[4]}, {"+15", kSteps[5]}}, this, &Self::Add_Easy_Items,
                    "missions_btn", &Self::easyMissionClicked);
    // This row and the hard one share the same steps and differ only in their handlers, so each
    // keeps its own count.
    binder_.bindRow(QaTab::child(tab, "medium_mission_panel_external"),
                    {{"+10", kSteps[4]}, {"+500", kSteps[12]}, {"+2000", kSteps[13]}}, this,
                    &Self::Add_Medium_Items, "missions_btn", &Self::MediumMissionClicked);
    binder_.bindRow(QaTab::child(tab, "hard_mission_panel_external"),
                    {{"+10", kSteps[4]}, {"+500", kSteps[12]}, {"+2000", kSteps[13]}}, this,
                    &Self::Add_Hard_Items, "missions_btn", &Self::HardMissionClicked);
    // The "0" control carries the zero step, which addBoosts treats as a reset and not as an
    // addition.
    binder_.bindRow(QaTab::child(tab, "fireball_panel_external"),
                    {{"0", kSteps[0]}, {"+1", kSteps[1]}, {"+10", kSteps[4]}}, this, &Self::Add_FireBall,
                    "fireball_btn", &Self::FireBallSet);
    binder_.bindRow(QaTab::child(tab, "bomb_panel_external"),
                    {{"0", kSteps[0]}, {"+1", kSteps[1]}, {"+10", kSteps[4]}}, this, &Self::Add_Bomb,
                    "bomb_btn", &Self::BombsSet);
    binder_.onTouch(QaTab::find(tab, "reset_geo_location"), this, &Self::ResetGeoPosition);
    if (eng::ui::Widget* clear = QaTab::find(tab, "clear_cache")) {
        // Shown and enabled explicitly, so the control works even if the layout has it hidden or
        // disabled.
        clear->setVisible(true);
        clear->setEnabled(true);
        binder_.onTouch(clear, this, &Self::ClearCache);
    }
}

void NewQaFitchersPanel::CleanCache() {
    // JNI looks the method up by these strings at run time, so they must match the Java side
    // exactly; "()V" means no arguments and no result.
    host::JniCall::callStaticVoidMethod("plinvaro/zirir/main/PlinvaroOriginal", "clearCache", "()V");
}

// --- Mission rows ------------------------------------------------------------------------------

void NewQaFitchersPanel::addItems(int& counter, eng::Ref* sender, TouchType type, const char* row,
                                  const char* display, const char* text) {
    // Logged before the event test, so every touch phase writes a start line, while the end line
    // appears only for a finished touch.
    ENG_LOGD("qa", "Quelm QaPopup::Add_%s start", row);
    if (type != kEnded)
        return;
    // The counter goes in by reference, so the step changes the member of the row that called.
    QaTab::countStep(console_, counter, sender, display, text);
    ENG_LOGD("qa", "Quelm QaPopup::Add_%s end", row);
}

void NewQaFitchersPanel::Add_Easy_Items(eng::Ref* sender, TouchType type) {
    // The three mission handlers differ only in the counter, the log word and the nodes named
    // here; the shared work is in addItems.
    addItems(easyItems_, sender, type, "easy", "easy_mission_panel", "e_missions_amount_txt_counter");
}

void NewQaFitchersPanel::Add_Medium_Items(eng::Ref* sender, TouchType type) {
    addItems(mediumItems_, sender, type, "medium", "medium_mission_panel", "m_missions_amount_txt_counter");
}

void NewQaFitchersPanel::Add_Hard_Items(eng::Ref* sender, TouchType type) {
    addItems(hardItems_, sender, type, "hard", "hard_mission_panel", "h_missions_amount_txt_counter");
}

void NewQaFitchersPanel::closeWithClick(TouchType type) {
    // Shared by the mission set controls; other touch phases are ignored, so a press does not
    // close the console before it is released.
    if (type == kEnded)
        QaTab::clickAndClose();
}

// The mission counts apply nothing: their set controls only close the console.
void NewQaFitchersPanel::easyMissionClicked(eng::Ref* /*sender*/, TouchType type) {
    closeWithClick(type);
}

void NewQaFitchersPanel::MediumMissionClicked(eng::Ref* /*sender*/, TouchType type) {
    closeWithClick(type);
}

void NewQaFitchersPanel::HardMissionClicked(eng::Ref* /*sender*/, TouchType type) {
    closeWithClick(type);
}

// --- Boost rows --------------------------------------------------------------------------------

void NewQaFitchersPanel::addBoosts(int& amount, eng::Ref* sender, TouchType type, const char* display,
                                   const char* text) {
    if (type != kEnded)
        return;
    // The amount to add comes from the touched control itself, so one handler serves all the steps
    // of a row.
    const int step = QaTabBinder::stepOf(sender);
    // With 3 counted, a step of 10 gives 13 and a step of 0 gives 0. Nothing reaches the boosts
    // until the row's set control is touched.
    amount = step == 0 ? 0 : amount + step;
    QaTab::showText(console_, display, text, std::to_string(amount));
}

void NewQaFitchersPanel::Add_FireBall(eng::Ref* sender, TouchType type) {
    addBoosts(fireballs_, sender, type, "fireball_panel", "fireball_amount_txt");
}

void NewQaFitchersPanel::Add_Bomb(eng::Ref* sender, TouchType type) {
    addBoosts(bombs_, sender, type, "bomb_panel", "bomb_amount_txt");
}

void NewQaFitchersPanel::setOwned(int kind, int amount) {
    BoostManager* boosts = BoostManager::getInstance();
    const auto name = static_cast<Name>(kind);
    // An amount of zero first resets the boost, then still goes through the same SetBoost and
    // refresh as any other amount.
    if (amount == 0)
        boosts->ResetRevertBoost(name);
    boosts->SetBoost(name, TYPE_OWNED, amount, false);
    // Comes after SetBoost so that the refresh sees the new amount.
    boosts->RefreshBoosts();
    // The log prints "= 0" for a reset and, for example, "+5" otherwise; any kind but NAME_BOMB is
    // logged as fireballs.
    ENG_LOGI("qa", "%s %s%d owned", name == NAME_BOMB ? "bombs" : "fireballs", amount == 0 ? "= " : "+",
             amount);
    QaTab::closeConsole();
}

void NewQaFitchersPanel::FireBallSet(eng::Ref* /*sender*/, TouchType type) {
    // Passes on the amount built up by Add_FireBall; the touched control supplies no number of its
    // own.
    if (type == kEnded)
        setOwned(NAME_FIREBALL, fireballs_);
}

void NewQaFitchersPanel::BombsSet(eng::Ref* /*sender*/, TouchType type) {
    if (type == kEnded)
        setOwned(NAME_BOMB, bombs_);
}

// --- Single controls ---------------------------------------------------------------------------

void NewQaFitchersPanel::ResetGeoPosition(eng::Ref* /*sender*/, TouchType type) {
    if (type != kEnded)
        return;
    // With the stored country "NONE" the host's country is taken and segmented again.
    puzzle::SharedMembers::getInstance()->SetUserCountryInUserDefault("NONE");
    RoiOrOrg* segments = RoiOrOrg::getInstance();
    // getUserCountry is asked only after "NONE" has been stored; asked earlier, it could still
    // answer with the old country.
    segments->ChangedTypeOfUserPerState(true, segments->getUserCountry());
    ENG_LOGI("qa", "country reset");
    QaTab::closeConsole();
}

void NewQaFitchersPanel::ClearCache(eng::Ref* /*sender*/, TouchType type) {
    if (type != kEnded)
        return;
    // The host call is kept in CleanCache, apart from the touch handling, so it can run without a
    // touch event.
    CleanCache();
    ENG_LOGI("qa", "host cache cleared");
    QaTab::closeConsole();
}
