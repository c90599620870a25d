/*
 * Runs the daily coin prize on the level map, from the countdown button to the popup and its
 * payout. The last collection time and the streak day, both read through SharedMembers, decide
 * what is shown. Each opening refills the popup from them and leaves today's amount in
 * dailyPrize_, which the collect handler pays and then zeroes. A periodic tick recomputes the
 * countdown and turns the buttons on when the prize is due. Collecting also stores the amount
 * under "daily_bonus_for_multiple", and a watched video pays it from there once more, so a
 * collection has to come before the video's payment.
 */
#include <algorithm>
#include <cstdio>

#include "app/BaseMediaPlayer.h"
#include "app/DefaultRezedoMenuItem.h"
#include "app/SharedMethods.h"
#include "app/WeakRef.h"
#include "board/LevelsFactory.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "economy/Monetizing.h"
#include "economy/VideoAds.h"
#include "economy/Wallet.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/store/UserDefault.h"
#include "engine/text/Label.h"
#include "engine/ui/Text.h"
#include "map/LevelsMapLayer.h"
#include "online/Notifications.h"
#include "popups/BasePopUp.h"
#include "popups/PopUpManager.h"

// The daily bonus: a coin prize once every 24 hours that grows along a nine-day streak.

namespace puzzle {

namespace {

constexpr const char* kCollect = "collect_btn";
constexpr const char* kWatch = "watch_btn";
constexpr const char* kButtonFont = "boost_font-export.fnt";
// The two locked lines double as measuring text: CreateDailyButton derives each label's scale from
// them, and the countdown later shown in the first label keeps that scale. A longer wording here
// therefore also shrinks the clock.
constexpr const char* kLockedFirst = "WIN LEVEL 5";
constexpr const char* kLockedSecond = "TO UNLOCK";

int64_t nowSeconds() {
    return static_cast<int64_t>(eng::Clock::now());
}

// Seconds until the next prize is due; at most a day.
int secondsToNextPrize() {
    // Goes to zero when the prize falls due and negative afterwards, so callers test for less than
    // 1 or clamp before showing it. With 100 seconds gone since the last collection the result is
    // a day less 100.
    return static_cast<int>(SharedMembers::getInstance()->GetDailyBonusTimeFromLastCollection() -
                            nowSeconds() + LevelsMapLayer::kDaySeconds);
}

std::string clockText(int seconds) {
    return SharedMethods::ChangeFromTimerToString(seconds, false);
}

// Returns null for a missing parent, a missing child or a child that is not a widget, so lookups
// can be chained and tested once at the end.
eng::ui::Widget* child(eng::ui::Widget* parent, const char* name) {
    return parent ? dynamic_cast<eng::ui::Widget*>(parent->getChildByName(name)) : nullptr;
}

// Does nothing for null or for a widget that is not a Text, which lets callers pass the result of
// a lookup straight in.
void setText(eng::ui::Widget* widget, const std::string& text) {
    if (auto* label = dynamic_cast<eng::ui::Text*>(widget))
        label->setString(text);
}

// Keeps touch, enabled state and look together; off means half opacity. The touch flag carries
// meaning beyond input: collectButtonClicked and DailyVideoWatched read it from the collect button
// to tell whether a prize is still waiting.
void setButton(eng::ui::Widget* button, bool on) {
    if (!button)
        return;
    button->setTouchEnabled(on);
    button->setEnabled(on);
    button->setOpacity(on ? 255 : 128);
}

// A panel's icon: none (the layout's own) on days 1 to 9 for panels 1 to 3.
const char* prizeIcon(int day, int panel) {
    if (day >= 10)
        return "prize7_ico.png";
    if (panel >= 7)
        return "prize5_ico.png";
    if (panel >= 4)
        return "prize4_ico.png";
    return nullptr;
}

}  // namespace

// On days 1 to 9 the amount depends on the panel alone: panel 3 pays 8 and panel 7 pays 12. From
// day 10 on every panel pays 15. A panel number outside the row is clamped, so the table index
// stays within 0 to 8.
int LevelsMapLayer::DailyPrize(int day, int panel) {
    static constexpr int kFirstCycle[kDailyPanels] = {6, 7, 8, 9, 9, 9, 12, 12, 12};
    if (day >= 10)
        return 15;
    return kFirstCycle[std::clamp(panel, 1, kDailyPanels) - 1];
}

// Does nothing when the button already exists or the feature is switched off through
// dailyBonusController, so it can be called repeatedly. The labels may come back null, and the
// code that updates them checks for that.
void LevelsMapLayer::CreateDailyButton() {
    if (dailyButton_ || dailyBonusController <= 0)
        return;
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    DefaultRezedoMenuItem* button = addTopButton("daily_bonus_btn.png", 0.2f * window.width,
                                                 [this](eng::Ref* sender) { DailyPopupOpen(sender, true); });
    if (!button)
        return;
    const eng::Size box = button->getBoundingBox().size;
    const eng::Vec2 shown(0.6f * box.width, coinBarY() - 0.85f * box.height);
    // The second place lies 1.25 button widths to the left of the first, on the same height. For a
    // button 100 wide that is x = 60 and x = -65, so the second one is beyond the left edge.
    dailyPlaces_ = {shown, eng::Vec2(shown.x - 1.25f * box.width, shown.y)};
    button->setPosition(shown);
    dailyButton_ = button;
    const bool locked = LevelsFactory::getInstance()->GetCurrentLevel() < 6;
    dailyLine1_ = addButtonLabel(button, kButtonFont, kLockedFirst, eng::Vec2(0.5f, -0.05f), 1.f);
    dailyLine2_ = addButtonLabel(button, kButtonFont, kLockedSecond, eng::Vec2(0.5f, -0.25f), 1.f);
    // Each line is fitted to its share of the button's width by its build-time text.
    const float width = button->getContentSize().width;
    const std::pair<eng::Label*, float> fits[] = {{dailyLine1_, 0.9f}, {dailyLine2_, 0.7f}};
    for (const auto& [label, share] : fits) {
        if (!label)
            continue;
        label->setColor(eng::Color3B::WHITE);
        // The scale is taken while the label still holds its locked wording, before it may be
        // emptied below, because an empty label has no width to divide by. With a button 100 wide
        // and a first line of 180, the scale is 0.9 * 100 / 180 = 0.5.
        if (label->getContentSize().width > 0)
            label->setScale(share * width / label->getContentSize().width);
        if (!locked)
            label->setString("");
    }
}

void LevelsMapLayer::updateDailyButton() {
    if (!dailyButton_ || LevelsFactory::getInstance()->GetCurrentLevel() <= 4)
        return;
    const int64_t since = nowSeconds() - SharedMembers::getInstance()->GetDailyBonusTimeFromLastCollection();
    // The extra second lets the clock reach zero before the text changes: exactly one day after
    // the last collection it still shows the zero time, and READY follows a second later.
    if (since < kDaySeconds + 1) {
        if (dailyLine1_)
            dailyLine1_->setString(clockText(secondsToNextPrize()));
        return;
    }
    if (dailyLine1_)
        dailyLine1_->setString("READY");
    if (dailyLine2_)
        dailyLine2_->setString("");
}

// Opens the popup by itself when a prize is due. It returns false when the feature is off, the
// player's greatest level is too low or the day has not passed, and true once the opening has been
// requested. The button's clock is set even when nothing opens, clamped at zero for an overdue
// prize.
bool LevelsMapLayer::setDailyBonus() {
    if (dailyBonusController <= 0 ||
        greatestLevel() < SharedMembers::getInstance()->GetMinLevelForDailyBonus())
        return false;
    if (dailyLine1_)
        dailyLine1_->setString(clockText(std::max(0, secondsToNextPrize())));
    if (dailyLine2_)
        dailyLine2_->setVisible(false);
    if (nowSeconds() - SharedMembers::getInstance()->GetDailyBonusTimeFromLastCollection() < kDaySeconds)
        return false;
    dailyPopupOpening_ = true;
    DailyPopupOpen(this, true);
    return true;
}

// Builds the popup on first use, refreshes its contents and then queues it. A popup that is
// already open is refilled in place and not queued a second time.
void LevelsMapLayer::DailyPopupOpen(eng::Ref* /*sender*/, bool toFront) {
    // While this flag is set, PlayLevelClicked ignores taps, so a level cannot be started
    // underneath the bonus. The popup's close callback clears it.
    dailyPopupOpening_ = true;
    if (!dailyPopup_)
        CreateDailyPopup();
    if (!dailyPopup_)
        return;
    // Every opening reads the streak again: a popup built before a collection would show stale
    // panels and pay yesterday's prize.
    fillDailyPopup();
    if (dailyPopup_->isOpen())
        return;
    PopUpManager* queue = PopUpManager::getInstance();
    if (toFront)
        queue->PushToFront(ELevelsMap, dailyPopup_);
    else
        queue->Push(ELevelsMap, dailyPopup_);
}

void LevelsMapLayer::CreateDailyPopup() {
    if (dailyPopup_)
        return;
    // The callbacks below hold the map through a weak reference and look it up again at each call,
    // so a callback that runs after the map is gone does nothing.
    WeakRef self(this);
    dailyPopup_ = BasePopUp::CreateHorizontal(
        this, "daily_bonus_video2.json", "x_btn",
        [self] {
            auto* map = static_cast<LevelsMapLayer*>(self.get());
            if (!map)
                return;
            map->dailyPopupOpening_ = false;
            ++SharedMembers::getInstance()->mapCloseCounter;
            // The collect and exit handlers set their reason before closing. Only a close that
            // left none is recorded as "Exit" here.
            if (map->dailyCloseReason_.empty())
                map->dailyCloseReason_ = "Exit";
        },
        nullptr, false, true);
    if (!dailyPopup_) {
        ENG_LOGW("map", "the daily bonus popup cannot be built");
        return;
    }
    addChild(dailyPopup_, 100);
    using Handler = void (LevelsMapLayer::*)(eng::Ref*, eng::ui::Widget::TouchEventType);
    // One loop wires the three buttons through member pointers. A button absent from the layout is
    // skipped, and the rest still work.
    const std::pair<const char*, Handler> buttons[] = {{kCollect, &LevelsMapLayer::collectButtonClicked},
                                                       {kWatch, &LevelsMapLayer::ShowVideoClicked},
                                                       {"x_btn", &LevelsMapLayer::xButtonClicked}};
    for (const auto& entry : buttons) {
        const Handler handler = entry.second;
        if (eng::ui::Widget* button = dailyPopup_->getChildByName(entry.first))
            button->addTouchEventListener(
                [self, handler](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                    if (auto* map = static_cast<LevelsMapLayer*>(self.get()))
                        (map->*handler)(sender, type);
                });
    }
    // The tag is derived from the button's name and travels with the sender when ShowVideoClicked
    // passes the tap on.
    if (eng::ui::Widget* watch = dailyPopup_->getChildByName(kWatch))
        watch->setTag(SharedMethods::GenerateTagByName(kWatch));
}

// Rebuilds the popup's whole state from the stored streak, so it can run any number of times on
// the same popup. It requires dailyPopup_ to exist; DailyPopupOpen checks that first.
void LevelsMapLayer::fillDailyPopup() {
    SharedMembers* members = SharedMembers::getInstance();
    const int64_t last = members->GetDailyBonusTimeFromLastCollection();
    // Too long a gap since the last collection puts the streak back to day 1. This must come
    // before the day is read below, or the panels would show the broken streak. A streak already
    // at 1 is not written again.
    if (nowSeconds() - last >= kStreakBreakSeconds && members->GetDailyBonusContinuityOfDays() != 1)
        members->checkIfToOpenDailyBonusContinuityOfDays(1);
    const int day = std::max(1, members->GetDailyBonusContinuityOfDays());
    // Zero-based position in the current row of nine. Day 12 gives (12 - 1) % 9 = 2, so panels 1
    // and 2 appear claimed and panel 3 is today's.
    const int todayIndex = (day - 1) % kDailyPanels;
    // Cleared first and set again only when today's panel is found. If the layout lacks that panel
    // the amount stays 0, and collectButtonClicked refuses to pay.
    dailyPrize_ = 0;
    dailyCloseReason_.clear();
    setButton(dailyPopup_->getChildByName(kCollect), false);
    setButton(dailyPopup_->getChildByName(kWatch), false);
    for (int p = 1; p <= kDailyPanels; ++p) {
        char name[16];
        std::snprintf(name, sizeof name, "prize%d", p);
        eng::ui::Widget* panel = dailyPopup_->getChildByName(name);
        if (!panel)
            continue;
        panel->setTouchEnabled(false);
        // The row is numbered from its own first day. On day 12 the index is 2, so panel 1 reads
        // 12 - 2 + 1 - 1 = 10 and panel 9 reads 18.
        setText(child(panel, "day_font"), std::to_string(day - todayIndex + p - 1));
        const int prize = DailyPrize(day, p);
        setText(child(panel, "prize_amount_font"), std::to_string(prize));
        const char* icon = prizeIcon(day, p);
        if (eng::ui::Widget* own = child(panel, "prize_icon")) {
            own->setVisible(icon == nullptr);
            const int iconTag = 4400 + p;
            // The popup is reused between openings, so the sprite added by an earlier fill is
            // removed by its tag before a new one is placed; otherwise they would pile up.
            if (eng::Node* old = panel->getChildByTag(iconTag))
                old->removeFromParent();
            eng::Sprite* sprite = icon ? eng::Sprite::createFromFrameOrFile(icon) : nullptr;
            if (sprite) {
                // In the layout's icon box.
                const eng::Rect box = own->getBoundingBox();
                const float width = sprite->getContentSize().width;
                if (width > 0.f && box.size.width > 0.f)
                    sprite->setScale(box.size.width / width);
                sprite->setPosition(eng::Vec2(box.getMidX(), box.getMidY()));
                sprite->setTag(iconTag);
                panel->addChild(sprite, own->getLocalZOrder());
            }
        }
        const bool claimed = p <= todayIndex;
        panel->setOpacity(claimed ? 128 : 255);
        if (eng::ui::Widget* mark = child(panel, "claimed_img"))
            mark->setVisible(claimed);
        panel->setScale(p == todayIndex + 1 ? 1.1f : 1.f);
        if (p == todayIndex + 1) {
            dailyPrize_ = prize;
            dailyPanel_ = p;
        }
    }
    const bool locked = greatestLevel() < members->GetMinLevelForDailyBonus();
    eng::ui::Widget* unlock = dailyPopup_->getChildByName("unlock_popup");
    if (eng::ui::Widget* text = child(unlock, "unlock_at_level_5"))
        text->setVisible(locked);
    if (eng::ui::Widget* timer = child(unlock, "time_unlock"))
        timer->setVisible(!locked);
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // The stored flag makes this a one-time request, made at the first fill after the bonus is
    // unlocked.
    if (!locked && !store->getBoolForKey("send_notification_for_first_daily_bonus", false)) {
        Notifications::getInstance()->SetNotificationsForFirstDailyBonus();
        store->setBoolForKey("send_notification_for_first_daily_bonus", true);
        store->flush();
    }
    // Both buttons were switched off above, so this immediate tick turns them on for a prize that
    // is already due. It has to follow the timer's visibility change, because a hidden timer is
    // skipped.
    updateDailyTimers(0.f);
}

eng::ui::Widget* LevelsMapLayer::getDailyTimerFontLabel() const {
    return dailyPopup_ ? child(dailyPopup_->getChildByName("unlock_popup"), "time_unlock") : nullptr;
}

// With ready false the collect button is left as it is and the video button is hidden. The touch
// test keeps the collect button from being set again on each tick, while the video button follows
// ad availability every time.
void LevelsMapLayer::setDailyButtonsReady(bool ready) {
    if (!dailyPopup_)
        return;
    eng::ui::Widget* collect = dailyPopup_->getChildByName(kCollect);
    if (ready && collect && !collect->isTouchEnabled())
        setButton(collect, true);
    eng::ui::Widget* watch = dailyPopup_->getChildByName(kWatch);
    const bool video = ready && VideoAds::getInstance()->canShow(5);
    if (watch) {
        watch->setVisible(video);
        setButton(watch, video);
    }
    if (ready) {
        eng::UserDefault::getInstance()->setBoolForKey("can_watch_daily_video", true);
        eng::UserDefault::getInstance()->flush();
    }
}

// The elapsed time is ignored because the countdown is recomputed from the clock. The popup part
// runs only while its timer is visible, which fillDailyPopup allows once the level requirement is
// met.
void LevelsMapLayer::updateDailyTimers(float /*dt*/) {
    if (dailyBonusController <= 0 && !dailyPopup_)
        return;
    updateDailyButton();
    // Every tick reads "daily_time": a countdown read back from its own label would drift.
    const int left = secondsToNextPrize();
    if (eng::ui::Widget* timer = getDailyTimerFontLabel(); timer && timer->isVisible()) {
        setText(timer, clockText(left));
        if (left < 1 && greatestLevel() >= SharedMembers::getInstance()->GetMinLevelForDailyBonus())
            setDailyButtonsReady(true);
    }
}

// Pays today's prize once. The tap is dropped when no prize is loaded or the button is off, and
// DailyVideoWatched calls this directly to collect on the player's behalf.
void LevelsMapLayer::collectButtonClicked(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED || !dailyPopup_ || dailyPrize_ <= 0)
        return;
    eng::ui::Widget* collect = dailyPopup_->getChildByName(kCollect);
    if (collect && !collect->isTouchEnabled())
        return;
    dailyCloseReason_ = "Collect";
    SharedMembers* members = SharedMembers::getInstance();
    if (members->GetIfSound())
        BaseMediaPlayer::getInstance()->playSoundEffect(SharedFiles::getInstance()->GetMenuButtonSound(),
                                                        false);
    Notifications::getInstance()->SetDailyNotifications();
    setButton(collect, false);
    // The streak day is read before it is advanced, with a floor of 1 for a missing or zero value.
    // Collecting on day 3 passes on 4, which the next fill shows as today's panel.
    const int day = std::max(1, members->GetDailyBonusContinuityOfDays());
    members->checkIfToOpenDailyBonusTimeFromLastCollection(static_cast<int>(nowSeconds()));
    members->checkIfToOpenDailyBonusContinuityOfDays(day + 1);
    const int prize = dailyPrize_;
    Wallet::getInstance()->FoundCoins(prize, "Daily");
    // The video pays today's prize once more, never the balance.
    eng::UserDefault::getInstance()->setIntegerForKey("daily_bonus_for_multiple", prize);
    eng::UserDefault::getInstance()->flush();
    // With the amount at zero a repeated call stops at the first check, so the same prize is not
    // paid twice during the closing delay.
    dailyPrize_ = 0;
    setText(getDailyTimerFontLabel(), clockText(kDaySeconds));
    if (dailyLine1_)
        dailyLine1_->setString(clockText(kDaySeconds));
    if (dailyLine2_)
        dailyLine2_->setVisible(false);
    burstAndClose(collect);
}

// Closes the popup 0.9 seconds later, leaving time for the particles to be seen. A null node skips
// the particles but still closes. The burst goes into the node's parent because the copied
// position is in that parent's coordinates.
void LevelsMapLayer::burstAndClose(eng::Node* at) {
    if (at) {
        if (eng::ParticleSystem* burst =
                eng::ParticleSystem::create("particle_texture_morvane - Copy.plist")) {
            burst->setPosition(at->getPosition());
            burst->setAutoRemoveOnFinish(true);
            at->getParent()->addChild(burst, 50);
        }
    }
    WeakRef self(this);
    // The popup may have gone by the time the delay ends, so the map, its destroyed flag and the
    // popup are all checked at that moment.
    runAction(eng::Sequence::create({eng::DelayTime::create(0.9f), eng::CallFunc::create([self] {
                                         auto* map = static_cast<LevelsMapLayer*>(self.get());
                                         if (map && !SharedMembers::getInstance()->mapLayerDestroyed &&
                                             map->dailyPopup_)
                                             map->dailyPopup_->CloseWithPresetCallback();
                                     })}));
}

// Settles a finished video. With a prize of 8 still waiting, the collection pays 8 and stores 8,
// and the stored 8 is then paid again, 16 in total. If the prize was collected earlier, just the
// stored 8 is paid; with nothing stored, no coins are added.
void LevelsMapLayer::DailyVideoWatched() {
    if (!dailyPopup_)
        CreateDailyPopup();
    if (!dailyPopup_) {
        ENG_LOGE("map", "the daily bonus video is not paid: its popup cannot be built");
        return;
    }
    eng::ui::Widget* collect = dailyPopup_->getChildByName(kCollect);
    const bool due =
        nowSeconds() - SharedMembers::getInstance()->GetDailyBonusTimeFromLastCollection() >= kDaySeconds;
    // The video collects today's prize first when it is still waiting, then pays it once more.
    const bool collected = collect && collect->isTouchEnabled() && due && dailyPrize_ > 0;
    eng::Node* panel = nullptr;
    if (dailyPanel_ > 0)
        panel = dailyPopup_->getChildByName("prize" + std::to_string(dailyPanel_));
    // This must run before the stored amount is read below, since the collection is what writes
    // it.
    if (collected)
        collectButtonClicked(nullptr, eng::ui::Widget::TouchEventType::ENDED);
    setButton(collect, false);
    eng::UserDefault* store = eng::UserDefault::getInstance();
    const int more = store->getIntegerForKey("daily_bonus_for_multiple", 0);
    // Taken once: a collection pays its second prize to one video only.
    store->setIntegerForKey("daily_bonus_for_multiple", 0);
    store->setBoolForKey("can_watch_daily_video", false);
    store->flush();
    if (more > 0)
        Wallet::getInstance()->FoundCoins(more, "Daily");
    // A collection made above has already scheduled the burst and the close, so they are started
    // here only when none was made.
    if (!collected)
        burstAndClose(panel);
}

void LevelsMapLayer::xButtonClicked(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED || !dailyPopup_)
        return;
    dailyCloseReason_ = "Exit";
    dailyPopup_->CloseWithPresetCallback();
}

void LevelsMapLayer::ShowVideoClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED)
        return;
    SharedMembers::getInstance()->ResetVideoPlayedTime();
    Monetizing::getInstance()->ShowVideoClicked(sender, eng::ui::Widget::TouchEventType::ENDED);
}

}  // namespace puzzle
