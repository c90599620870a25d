/*
 * Builds a popup from a layout, slides or scales it in over a dim layer, and closes it through a
 * chain of callbacks. The creators go through make, which calls Create to load the layout, work
 * out the resting positions from the direction and hook up the cancel button. Open leads to
 * beginOpening, which attaches the popup and takes the back key from the parent; both close paths
 * give the key back and end in Closed. The flags open_ and closing_ block repeated calls, and
 * open_ stays set during a close, so opening again has no effect until Closed has run.
 */
#include "popups/BasePopUp.h"

#include <algorithm>
#include <cmath>

#include "app/BaseMediaPlayer.h"
#include "app/SceneLayer.h"
#include "app/WelcomeScreen.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "economy/StorePopupManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Ease.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Place.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "level/ArcadeLevelLayer.h"
#include "online/FireBase.h"
#include "popups/ErrorPopup.h"
#include "popups/PopUpManager.h"
#include "qa/NewQaPopup.h"

namespace {

// Tags of popups that the back key never closes.
constexpr int kMapKeptTag = 100208;  // ignored only while the kept map layer exists
constexpr int kIgnoredTags[] = {
    100207,     // consent popups
    124124,     // the map's social-network loading popup
    125125,     // the social-network load-failed popup
    126126,     //
    987789,     // the out-of-moves popup
    1212333,    // the inner targeted-ads consent popup
    101001025,  // the QA console
};
// Also listed in kIgnoredTags, so the ordinary back-key close skips the console; onKeyReleased
// closes it in a separate step.
constexpr int kQaConsoleTag = 101001025;

// Children of a buy button hidden while its purchase spinner turns.
const char* const kPriceFront = "price_front";
const char* const kPriceBack = "price_back";
const char* const kSpinnerHidden[] = {"buy_for_txt", "coin_ico", "boost_price_font"};

eng::Vec2 visibleCentre() {
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    return eng::Vec2(visible.width / 2, visible.height / 2);
}

// Lets the close sequences be written with a fixed list of steps: an empty callback becomes one
// that does nothing, so CallFunc never holds an empty function.
BasePopUp::Callback orNoop(BasePopUp::Callback callback) {
    return callback ? std::move(callback) : [] {};
}

float distance(const eng::Vec2& a, const eng::Vec2& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool isTextWidget(const eng::Node* node) {
    return dynamic_cast<const eng::ui::Text*>(node) || dynamic_cast<const eng::ui::TextBMFont*>(node);
}

// Shows or hides the price texts of a buy button; both or neither.
void setPriceTextsVisible(eng::ui::Widget* button, bool visible) {
    eng::Node* front = button->getChildByName(kPriceFront);
    eng::Node* back = button->getChildByName(kPriceBack);
    if (dynamic_cast<eng::ui::Text*>(front) && dynamic_cast<eng::ui::Text*>(back)) {
        front->setVisible(visible);
        back->setVisible(visible);
    }
    // Unlike the price pair, each of these is optional and is switched on its own when the button
    // has it.
    for (const char* name : kSpinnerHidden) {
        if (eng::Node* child = button->getChildByName(name))
            child->setVisible(visible);
    }
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// Whether `mode` shows a node of each prefix kind; -1 when the name has none of them.
int hardModeVisibility(const std::string& name, int mode) {
    // Each prefix must stand at the very start, so "super_hard_bg" does not match "hard_". With
    // mode HARD_MODE_HARD that name gives 0 (hide), while "hard_bg" gives 1 (show).
    if (startsWith(name, "super_hard_"))
        return mode == HARD_MODE_SUPER_HARD;
    if (startsWith(name, "extra_hard_"))
        return mode == HARD_MODE_EXTRA_HARD;
    if (startsWith(name, "hard_"))
        return mode == HARD_MODE_HARD;
    return -1;
}

}  // namespace

// --- Creators ----------------------------------------------------------------------------------

BasePopUp* BasePopUp::make(eng::Node* parent, const std::string& layout, PopupDirection direction,
                           const std::string& cancelName, Callback closeCallback, BasePopUp** owner,
                           bool attachOnOpen, bool destroyOnClose, bool animateCancel, bool noBackground,
                           const eng::Vec2& point, bool autoreleaseAnyway, bool needsParent) {
    // Only the QA console passes needsParent as false; an empty layout name is refused in either
    // case.
    if ((needsParent && !parent) || layout.empty()) {
        ENG_LOGW("popups", "no popup without a parent and a layout (layout \"%s\")", layout.c_str());
        return nullptr;
    }
    auto* popup = new BasePopUp();
    if (!popup->init() ||
        !popup->Create(parent, layout, direction, cancelName, std::move(closeCallback), owner, attachOnOpen,
                       destroyOnClose, animateCancel, noBackground, point, nullptr)) {
        // Drops the reference taken by new, so a popup whose layout failed to load is destroyed
        // here and the caller gets null.
        popup->release();
        return nullptr;
    }
    // With attachOnOpen and no autoreleaseAnyway, the reference from new passes to the caller,
    // because no parent holds the popup until it opens. The caller must release it, as ShowError
    // does for its error popup. In the other cases the popup is autoreleased and lives only as
    // long as something else retains it.
    if (!attachOnOpen || autoreleaseAnyway)
        popup->autorelease();
    return popup;
}

// Passes false for destroyOnClose, so the popup is kept for reopening unless owner is given;
// Closed tears down a popup that has an owner pointer.
BasePopUp* BasePopUp::CreateHorizontal(eng::Node* parent, const std::string& layout,
                                       const std::string& cancelName, Callback closeCallback,
                                       BasePopUp** owner, bool attachOnOpen, bool animateCancel,
                                       bool autoreleaseAnyway) {
    return make(parent, layout, POPUP_HORIZONTAL, cancelName, std::move(closeCallback), owner, attachOnOpen,
                false, animateCancel, false, eng::Vec2(), autoreleaseAnyway);
}

BasePopUp* BasePopUp::CreateHorizontalForQA(eng::Node* parent, const std::string& layout,
                                            const std::string& cancelName, Callback closeCallback,
                                            BasePopUp** owner, bool attachOnOpen, bool animateCancel) {
    // The QA console is built with no parent and moved to each screen that shows its button.
    return make(parent, layout, POPUP_HORIZONTAL, cancelName, std::move(closeCallback), owner, attachOnOpen,
                false, animateCancel, false, eng::Vec2(), false, false);
}

BasePopUp* BasePopUp::CreateVertical(eng::Node* parent, const std::string& layout,
                                     const std::string& cancelName, Callback closeCallback, BasePopUp** owner,
                                     bool attachOnOpen, bool destroyOnClose, bool animateCancel,
                                     bool autoreleaseAnyway) {
    return make(parent, layout, POPUP_VERTICAL, cancelName, std::move(closeCallback), owner, attachOnOpen,
                destroyOnClose, animateCancel, false, eng::Vec2(), autoreleaseAnyway);
}

BasePopUp* BasePopUp::CreateCentral(eng::Node* parent, const std::string& layout,
                                    const std::string& cancelName, Callback closeCallback, BasePopUp** owner,
                                    bool attachOnOpen, bool destroyOnClose, bool animateCancel) {
    return make(parent, layout, POPUP_CENTRAL, cancelName, std::move(closeCallback), owner, attachOnOpen,
                destroyOnClose, animateCancel, false, eng::Vec2(), false);
}

BasePopUp* BasePopUp::CreateNoAnimate(eng::Node* parent, const std::string& layout,
                                      const std::string& cancelName, Callback closeCallback,
                                      BasePopUp** owner, bool attachOnOpen, bool destroyOnClose,
                                      bool animateCancel, bool noBackground) {
    return make(parent, layout, POPUP_NO_ANIMATE, cancelName, std::move(closeCallback), owner, attachOnOpen,
                destroyOnClose, animateCancel, noBackground, eng::Vec2(), false);
}

BasePopUp* BasePopUp::CreateCorner(eng::Node* parent, const std::string& layout,
                                   const std::string& cancelName, const eng::Vec2& point,
                                   Callback closeCallback, BasePopUp** owner, bool attachOnOpen,
                                   bool destroyOnClose, bool animateCancel, bool noBackground) {
    return make(parent, layout, POPUP_CORNER, cancelName, std::move(closeCallback), owner, attachOnOpen,
                destroyOnClose, animateCancel, noBackground, point, false);
}

BasePopUp* BasePopUp::CreateOnScreen(eng::Node* parent, const std::string& layout,
                                     const std::string& cancelName, const eng::Vec2& point,
                                     Callback closeCallback, BasePopUp** owner, bool attachOnOpen,
                                     bool destroyOnClose, bool animateCancel, bool noBackground) {
    // Logged before make runs, so the trace also shows an attempt that ends in null.
    puzzle::FireBase::getInstance()->crashlyticsLog("BasePopUp::CreateOnScreen, popup: " + layout);
    return make(parent, layout, POPUP_ON_SCREEN, cancelName, std::move(closeCallback), owner, attachOnOpen,
                destroyOnClose, animateCancel, noBackground, point, false);
}

BasePopUp::~BasePopUp() = default;

// --- Building ----------------------------------------------------------------------------------

bool BasePopUp::Create(eng::Node* parent, const std::string& layout, PopupDirection direction,
                       const std::string& cancelName, Callback closeCallback, BasePopUp** owner,
                       bool attachOnOpen, bool destroyOnClose, bool animateCancel, bool noBackground,
                       const eng::Vec2& point, Callback closeEndCallback) {
    // Set before the first breadcrumb, which appends this name to its text.
    layoutName_ = layout;
    breadcrumb("BasePopUp::Create");
    onScreenPosition_ = visibleCentre();
    movedAside_ = false;
    destroyOnClose_ = destroyOnClose;
    attachOnOpen_ = attachOnOpen;
    closeEndCallback_ = std::move(closeEndCallback);
    closeCallback_ = std::move(closeCallback);
    // The address of the creator's own pointer. Closed writes null through it, so that pointer
    // must still exist when the popup closes.
    owner_ = owner;
    parent_ = parent;

    setKeyboardEnabled(true);
    // The popup's position is its centre in every direction, and it scales about its centre.
    setIgnoreAnchorPointForPosition(false);
    // Create relies on this centre anchor when it works out positions: at x = -width the popup's
    // right edge lies at half a width left of the screen edge.
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));

    root_ = eng::ui::LayoutReader::load(layout);
    if (!root_) {
        ENG_LOGW("popups", "layout \"%s\" cannot be loaded; no popup", layout.c_str());
        return false;
    }
    // Only root_ is scaled here, not the popup node, so the popup's own scale stays free for the
    // open and close animations.
    ResizeThePopupDueToLackOfZirir();
    root_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    root_->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(root_, 2);

    open_ = false;
    direction_ = direction;
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    // Taken before any direction changes the scale; the corner case below sets the scale to 0,
    // which would leave an empty box.
    const eng::Rect box = getBoundingBox();
    switch (direction) {
        case POPUP_HORIZONTAL:
            // Enters from the left and steps aside to the right. With a box and screen 1000 wide,
            // it starts at x = -1000, rests at 500 and moves aside to 1500, where its left edge is
            // at 1000.
            startPosition_ = eng::Vec2(-box.size.width, visible.height / 2);
            asidePosition_ = eng::Vec2(1.5f * box.size.width, visible.height / 2);
            break;
        case POPUP_VERTICAL:
        case POPUP_NO_ANIMATE:
            // Waits above the screen and steps aside below it. With a height of 600 for both
            // screen and box, it starts at y = 1200 and moves aside to -300, where its top edge is
            // at 0.
            startPosition_ = eng::Vec2(visible.width / 2, visible.height + box.size.height);
            asidePosition_ = eng::Vec2(visible.width / 2, -0.5f * box.size.height);
            break;
        case POPUP_CENTRAL:
            // Never moves, since all three positions are the centre; it stays hidden until
            // openAnimation shows it at scale 0 and grows it.
            startPosition_ = asidePosition_ = onScreenPosition_;
            setVisible(false);
            break;
        case POPUP_CORNER:
            startPosition_ = asidePosition_ = point;
            // Must be read before the scale goes to 0, as openAnimation grows the popup back to
            // this value.
            savedScale_ = getScale();
            setScale(0.f);
            break;
        case POPUP_ON_SCREEN:
            startPosition_ = asidePosition_ = eng::Vec2();
            break;
    }
    setPosition(startPosition_);

    // A popup without a parent gets no dim layer, which is why the other methods test dimLayer_
    // before using it.
    if (parent_ && !noBackground && !dimLayer_) {
        dimLayer_ = eng::LayerColor::create(eng::Color4B{0, 0, 0, kDimAlpha});
        // Fully transparent until an open method fades it in; the layer joins the parent now, even
        // if the popup itself is attached only on opening.
        dimLayer_->setOpacity(0);
        parent_->addChild(dimLayer_, 100);
    }

    cancelButton_ = nullptr;
    if (!cancelName.empty()) {
        // A missing button only logs a warning: the popup is still built, and cancelButton_ stays
        // null.
        cancelButton_ = dynamic_cast<eng::ui::Widget*>(root_->getChildByName(cancelName));
        if (cancelButton_) {
            // The lambda holds a plain this pointer. The button sits under root_, which is this
            // popup's child, and Closed drops both together.
            cancelButton_->addTouchEventListener(
                [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                    CancelLevelClicked(sender, type);
                });
            cancelButton_->setTouchEnabled(true);
            if (auto* button = dynamic_cast<eng::ui::Button*>(cancelButton_)) {
                button->setAnimationEnabled(animateCancel);
                button->setPressedActionEnabled(true, true);
                button->setIsCloseButton(true);
            }
        } else {
            ENG_LOGW("popups", "layout \"%s\" has no cancel button \"%s\"", layout.c_str(),
                     cancelName.c_str());
        }
    }
    return true;
}

void BasePopUp::breadcrumb(const char* operation) const {
    puzzle::FireBase::getInstance()->crashlyticsLog(std::string(operation) + ", popup: " + layoutName_);
}

eng::ui::Widget* BasePopUp::getChildByTag(int tag) const {
    if (!root_)
        return nullptr;
    // The root is compared first, so a search for the root's own tag finds it too. After a
    // teardown in Closed root_ is null, and the search gives null.
    return root_->getTag() == tag ? root_ : eng::ui::Widget::seekWidgetByTag(root_, tag);
}

eng::ui::Widget* BasePopUp::getChildByName(const std::string& name) const {
    if (!root_)
        return nullptr;
    return root_->getName() == name ? root_ : eng::ui::Widget::seekWidgetByName(root_, name);
}

eng::Size BasePopUp::GetPopupSize() const {
    if (!root_)
        return eng::Size();
    const eng::Size size = root_->getContentSize();
    // The size as scaled to fit the screen: a 2000 by 1000 layout at scale 0.5 gives 1000 by 500.
    // The popup node's own scale is not counted.
    return eng::Size(size.width * root_->getScaleX(), size.height * root_->getScaleY());
}

void BasePopUp::ResizeThePopupDueToLackOfZirir() {
    ResizeThePopupDueToLackOfZirir(0.f, 0.f);
}

void BasePopUp::ResizeThePopupDueToLackOfZirir(float widthMargin, float heightMargin) {
    if (!root_)
        return;
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    const eng::Size size = root_->getContentSize();
    // Both sizes are divisors below, so a layout without width or height keeps its scale.
    if (size.width <= 0 || size.height <= 0) {
        ENG_LOGW("popups", "layout \"%s\" has no size; its scale is kept", layoutName_.c_str());
        return;
    }
    // The smaller ratio fits both sides and keeps the proportions. A 2000 by 1000 layout on a 1000
    // by 600 screen without margins gives min(0.5, 0.6) = 0.5. A layout smaller than the screen is
    // enlarged by the same rule. Each margin is the total for its axis, not the amount per side.
    root_->setScale(
        std::min((visible.width - widthMargin) / size.width, (visible.height - heightMargin) / size.height));
}

// --- Callbacks ---------------------------------------------------------------------------------

void BasePopUp::SetOpenCallBack(OpenSelector selector, Callback callback) {
    // An empty selector keeps the one set earlier, whereas the callback is always replaced, even
    // by an empty one. When both are set, OpenSecondary runs the selector and not the callback.
    if (selector)
        openSelector_ = std::move(selector);
    openCallback_ = std::move(callback);
}

void BasePopUp::DisableCancel() {
    if (cancelButton_)
        cancelButton_->setTouchEnabled(false);
}

void BasePopUp::EnableCancel() {
    if (cancelButton_)
        cancelButton_->setTouchEnabled(true);
}

void BasePopUp::CloseWithPresetCallback() {
    // A popup created with neither callback is not closed from here, so its cancel button has no
    // effect on it. The callbacks are passed as copies and stay stored for the next time a kept
    // popup is opened and closed.
    if ((closeCallback_ || closeEndCallback_) && getParent())
        Close(closeCallback_, closeEndCallback_);
}

void BasePopUp::CancelLevelClicked(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
    // Touches report several event types; acting on ENDED alone gives one close per tap, and
    // closing_ drops taps made while the close animation runs.
    if (type != eng::ui::Widget::TouchEventType::ENDED || closing_)
        return;
    if (cancelButton_ && puzzle::SharedMembers::getInstance()->GetIfSound()) {
        const std::string& name = cancelButton_->getName();
        if (name == "x_btn" || name == "exit_btn")
            BaseMediaPlayer::getInstance()->playSoundEffect(
                puzzle::SharedFiles::getInstance()->GetCloseBSound(), false);
    }
    CloseWithPresetCallback();
}

// --- Opening -----------------------------------------------------------------------------------

void BasePopUp::setParentBackKey(bool enabled) {
    // Only a Layer takes keyboard events through this call; any other kind of parent, or none, is
    // left as it is.
    if (auto* layer = dynamic_cast<eng::Layer*>(parent_))
        layer->setKeyboardEnabled(enabled);
}

void BasePopUp::playSwish(const char* sound) const {
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    if (members->GetIfSound() && !members->suppressPopupSwish)
        BaseMediaPlayer::getInstance()->playSoundEffect(sound, false);
}

float BasePopUp::cornerDistance() const {
    return distance(startPosition_, onScreenPosition_);
}

void BasePopUp::Open(OpenSelector selector) {
    // This path ignores the selector passed in, and OpenNoAnimate fades the dim layer itself.
    if (direction_ == POPUP_NO_ANIMATE) {
        OpenNoAnimate();
        return;
    }
    // Tested here because the fade starts before beginOpening gets to refuse a popup that is
    // already open.
    if (!open_ && dimLayer_)
        dimLayer_->runAction(eng::FadeTo::create(0.4f, kDimOpacity));
    OpenSecondary(std::move(selector));
}

eng::ActionInterval* BasePopUp::openAnimation() {
    const float visibleWidth = eng::Director::getInstance()->getVisibleSize().width;
    if (direction_ == POPUP_CENTRAL) {
        float target = getScale();
        // A closed central popup was shrunk to 0, so reopening grows it to 1. The cast cuts off
        // the fraction, so a scale such as 0.8 also opens at 1, while 1.5 is kept.
        if (static_cast<int>(target) == 0)
            target = 1.f;
        setScale(0.f);
        setVisible(true);
        return eng::EaseBackInOut::create(eng::ScaleTo::create(0.3f, target));
    }
    // Corner popups are left out because they must grow as well as move, even when their target is
    // the centre.
    if (onScreenPosition_ == visibleCentre() && direction_ != POPUP_CORNER)
        return eng::EaseBackOut::create(eng::MoveTo::create(0.8f, onScreenPosition_));
    if (direction_ == POPUP_CORNER) {
        const float d = cornerDistance();
        // The time follows the distance: 500 units on a screen 1000 wide take 0.5 seconds, and
        // closing takes a third of that. Without any distance to cover, a fixed time keeps the
        // scaling visible.
        const float duration = d <= 0 ? 0.7f : d / visibleWidth;
        return eng::EaseBackOut::create(eng::Spawn::create(
            {eng::ScaleTo::create(duration, savedScale_), eng::MoveTo::create(duration, onScreenPosition_)}));
    }
    return eng::MoveTo::create(0.3f, onScreenPosition_);
}

bool BasePopUp::beginOpening(const char* operation) {
    breadcrumb(operation);
    if (open_)
        return false;
    // Done before the callers start any animation. A popup created without attachOnOpen is not
    // attached here; its creator must add it to the scene.
    if (attachOnOpen_ && !getParent() && parent_)
        parent_->addChild(this, 100);
    // While the popup is open the back key is handled by the popup's own onKeyReleased, not by the
    // parent as well.
    setParentBackKey(false);
    // The dim layer keeps touches from the scene behind while the popup shows, and only then: a
    // closed popup kept for later must not leave an invisible wall over its parent.
    if (dimLayer_)
        dimLayer_->setTouchEnabled(true);
    open_ = true;
    closing_ = false;
    return true;
}

void BasePopUp::OpenSecondary(OpenSelector selector) {
    if (!beginOpening("BasePopUp::OpenSecondary"))
        return;
    // Built before the selectors run: for a central popup this call already sets scale 0 and makes
    // it visible, so a selector sees it in that state.
    eng::ActionInterval* animation = openAnimation();
    playSwish(puzzle::SharedFiles::getInstance()->GetSwishInSound());
    // Just one of the three hooks runs, in this order: the selector passed in, the stored
    // selector, the stored callback. Selectors run at once, before the animation starts, while the
    // callback runs as an action alongside it.
    if (selector) {
        selector();
        runAction(animation);
    } else if (openSelector_) {
        openSelector_();
        runAction(animation);
    } else if (openCallback_) {
        runAction(eng::Spawn::create({eng::CallFunc::create(openCallback_), animation}));
    } else {
        runAction(animation);
    }
}

void BasePopUp::OpenNoAnimate() {
    if (!beginOpening("BasePopUp::OpenNoAnimate"))
        return;
    if (dimLayer_) {
        // The callback is a step of the dim layer's action, so on this path it runs only for a
        // popup that has a dim layer. The stored selector is not used here.
        if (openCallback_)
            dimLayer_->runAction(eng::Sequence::create(
                {eng::CallFunc::create(openCallback_), eng::FadeTo::create(0.2f, kDimOpacity)}));
        else
            dimLayer_->runAction(eng::FadeTo::create(0.2f, kDimOpacity));
    }
    setPosition(onScreenPosition_);
}

// --- Closing -----------------------------------------------------------------------------------

void BasePopUp::Close(Callback closeCallback, Callback closeEndCallback) {
    if (closing_)
        return;
    // A callback passed in replaces the stored one and also serves later closes; an empty one
    // leaves the stored callback in force.
    if (closeEndCallback)
        closeEndCallback_ = std::move(closeEndCallback);
    CloseWithEndCallback(std::move(closeCallback), closeEndCallback_);
}

eng::ActionInterval* BasePopUp::closeAnimation() {
    const float visibleWidth = eng::Director::getInstance()->getVisibleSize().width;
    if (direction_ == POPUP_CENTRAL)
        return eng::EaseBackIn::create(eng::ScaleTo::create(0.3f, 0.f));
    if (direction_ == POPUP_CORNER) {
        // The way back of the opening: the same distance at three times the speed, so 500 units on
        // a screen 1000 wide take about 0.17 seconds, ending at scale 0.
        const float d = cornerDistance();
        const float duration = d <= 0 ? 0.23f : d / (3 * visibleWidth);
        return eng::Spawn::create(
            {eng::ScaleTo::create(duration, 0.f), eng::MoveTo::create(duration, startPosition_)});
    }
    return eng::MoveTo::create(0.3f, startPosition_);
}

void BasePopUp::CloseWithEndCallback(Callback closeCallback, Callback closeEndCallback) {
    if (closing_)
        return;
    // Set before any callback runs, so a close callback that calls Close again returns at the
    // check above. Closed clears it.
    closing_ = true;
    breadcrumb("BasePopUp::CloseWithEndCallback");
    playSwish(puzzle::SharedFiles::getInstance()->GetSwishOutSound());
    if (dimLayer_)
        dimLayer_->runAction(eng::FadeTo::create(0.2f, 0));
    eng::ActionInterval* animation = closeAnimation();
    // Done before the close callback runs, so if that callback opens another popup on the same
    // parent, beginOpening can switch the key off again and have the last word.
    setParentBackKey(true);
    // Ends an opening animation still in progress, which would otherwise pull against the closing
    // one. It must come before runAction, or it would stop the new sequence too.
    stopAllActions();
    // Closed() may destroy this popup: it and the after-close callback share the last step,
    // which runs on copies.
    runAction(eng::Sequence::create({
        eng::CallFunc::create(orNoop(std::move(closeCallback))),
        animation,
        eng::CallFunc::create(orNoop(std::move(closeEndCallback))),
        eng::CallFunc::create([this] {
            // Copied first, because the member is gone if Closed destroys the popup.
            Callback afterClose = afterCloseCallback_;
            Closed();
            if (afterClose)
                afterClose();
        }),
    }));
}

void BasePopUp::closeNoAnimate(Callback closeEndCallback) {
    if (closing_)
        return;
    // Differs from the animated close in what it calls: neither closeCallback_ nor
    // afterCloseCallback_ runs. The callback passed in comes first, then the stored
    // closeEndCallback_, then Closed.
    closing_ = true;
    breadcrumb("BasePopUp::closeNoAnimate");
    if (dimLayer_)
        dimLayer_->setOpacity(0);
    setParentBackKey(true);
    stopAllActions();
    runAction(eng::Sequence::create({
        eng::Place::create(startPosition_),
        eng::CallFunc::create(orNoop(std::move(closeEndCallback))),
        eng::CallFunc::create(orNoop(closeEndCallback_)),
        eng::CallFunc::create([this] { Closed(); }),
    }));
}

void BasePopUp::Closed() {
    breadcrumb("BasePopUp::Closed");
    open_ = false;
    closing_ = false;
    if (dimLayer_)
        dimLayer_->setTouchEnabled(false);
    // The queue is told last; this popup may be gone by then, so keep it alive until it is.
    retain();
    // Detaches without cleanup, so a popup that is kept can be attached again by beginOpening. The
    // full cleanup follows below only for a popup that is to be destroyed.
    if (attachOnOpen_ && getParent())
        removeFromParentAndCleanup(false);
    // Either an owner pointer or destroyOnClose leads to teardown. A popup with neither keeps its
    // children and its dim layer, which stays on the parent, transparent and with touches off.
    if (owner_ || destroyOnClose_) {
        removeAllChildrenWithCleanup(true);
        // The children are gone, so these pointers are cleared; getChildByName, DisableCancel and
        // the other methods then find null and do nothing.
        root_ = nullptr;
        cancelButton_ = nullptr;
        stagedButtons_.clear();
        if (getParent())
            removeFromParentAndCleanup(true);
        if (dimLayer_) {
            dimLayer_->removeFromParentAndCleanup(true);
            dimLayer_ = nullptr;
        }
        // Tells the creator that the popup is gone, so its null check leads it to build a new one.
        if (owner_)
            *owner_ = nullptr;
    }
    PopUpManager::getInstance()->PopupClosed(this);
    // Balances the retain above. This may free the popup, so no member may be touched after it.
    release();
}

// --- A second popup over this one --------------------------------------------------------------

void BasePopUp::MoveForSecondaryPopupOpen() {
    breadcrumb("BasePopUp::MoveForSecondaryPopupOpen");
    movedAside_ = true;
    if (direction_ == POPUP_CORNER)
        setScale(0.f);
    runAction(eng::MoveTo::create(0.3f, asidePosition_));
    // The popup on top now answers the back key; otherwise one press could close both.
    // MoveBackAfterSecondaryPopupClose turns it on again.
    setKeyboardEnabled(false);
}

void BasePopUp::MoveBackAfterSecondaryPopupClose() {
    if (direction_ == POPUP_CORNER)
        setScale(1.f);
    // Uses the same movement and times as openAnimation, so the popup returns the way it first
    // arrived.
    if (onScreenPosition_ == visibleCentre())
        runAction(eng::EaseBackOut::create(eng::MoveTo::create(0.8f, onScreenPosition_)));
    else
        runAction(eng::MoveTo::create(0.3f, onScreenPosition_));
    movedAside_ = false;
    setKeyboardEnabled(true);
}

void BasePopUp::ShowError(const std::string& title, const std::string& message, bool closeAfter) {
    // The error popup's callback holds this reference, so this popup still exists when the error
    // closes, even if its parent has let go of it.
    eng::RefPtr<BasePopUp> self(this);
    ErrorPopup* error = ErrorPopup::Create(
        parent_, title, message,
        [self, closeAfter] {
            if (closeAfter)
                self->CloseWithPresetCallback();
            else
                self->MoveBackAfterSecondaryPopupClose();
        },
        false, true);
    // Without an error popup there would be nothing to bring this one back, so it must not be
    // moved aside.
    if (!error)
        return;
    // This popup's own dim layer, when it has one, stays up behind the error, so a second one
    // would darken the scene twice.
    if (error->getPopupBG())
        error->getPopupBG()->setVisible(false);
    // The creator's reference is ours until the error popup has closed.
    error->SetAfterPopupLKilledCallback([error] { error->release(); });
    MoveForSecondaryPopupOpen();
    error->Open();
}

// --- Back key ----------------------------------------------------------------------------------

bool BasePopUp::IsOnBackBtnIgnorePopupList() const {
    const int tag = getTag();
    if (tag == kMapKeptTag && classic::WelcomeScreen::initial_map_layer)
        return true;
    // Any of these tags blocks the back key at all times, unlike the kept map popup. For other
    // tags only a store restore in progress blocks it.
    if (std::find(std::begin(kIgnoredTags), std::end(kIgnoredTags), tag) != std::end(kIgnoredTags))
        return true;
    return StorePopupManager::getInstance()->isRestoreInProgress();
}

void BasePopUp::onKeyReleased(int keyCode) {
    if (keyCode != kBackKey)
        return;
    // While the win sequence of a running arcade level plays, the back key is ignored by each
    // popup, the QA console included.
    if (auto* level = SceneLayer::runningAs<puzzle::ArcadeLevelLayer>();
        level && level->getIsWinGameSeqRunning())
        return;
    // A popup kept after closing may still receive keys, so the flag decides whether it reacts.
    if (!open_)
        return;
    // As with the cancel button, a popup without either close callback stays open.
    if (!IsOnBackBtnIgnorePopupList() && !closing_ && (closeCallback_ || closeEndCallback_) && parent_)
        Close(closeCallback_, closeEndCallback_);
    if (getTag() == kQaConsoleTag && NewQaPopup::getInstance()->getCheatsActive())
        NewQaPopup::getInstance()->closeAndDestroyPopup();
}

// --- Shared helpers ----------------------------------------------------------------------------

void BasePopUp::GetCoins(bool /*flag*/, int /*value*/, int originValue, bool fromLevel) {
    // Only originValue and fromLevel affect the store that opens; the other two arguments are
    // ignored.
    StorePopupManager::getInstance()->CreateStorePopupManager(parent_, fromLevel ? 4 : 2, originValue,
                                                              ECurrentLayer, true, true);
}

eng::ui::Button* BasePopUp::spinnerButton(const std::string& buttonName, eng::ui::Widget* widget) const {
    // A widget that is a button wins over the name; any other widget falls back to a search of the
    // whole layout by name.
    if (auto* button = dynamic_cast<eng::ui::Button*>(widget))
        return button;
    if (buttonName.empty())
        return nullptr;
    return dynamic_cast<eng::ui::Button*>(getChildByName(buttonName));
}

void BasePopUp::PurchasingAction(const std::string& buttonName, eng::ui::Widget* widget) {
    if (!getParent())
        return;
    eng::ui::Button* button = spinnerButton(buttonName, widget);
    if (!button)
        return;
    // A second call while the spinner turns keeps the scales saved by the first.
    if (!button->getActionByTag(kSpinnerActionTag)) {
        // There is one saved pair of scales for the whole popup, so only one button can spin at a
        // time. A button at scale 0.8 shrinks to 0.2 by 0.4 while it turns.
        savedButtonScaleX_ = button->getScaleX();
        savedButtonScaleY_ = button->getScaleY();
        button->setScale(0.25f * savedButtonScaleX_, 0.5f * savedButtonScaleY_);
        eng::Action* spin =
            button->runAction(eng::RepeatForever::create(eng::RotateBy::create(1.5f, -360.f)));
        spin->setTag(kSpinnerActionTag);
    }
    button->setEnabled(false);
    button->setBright(true);
    // Besides the look, this marks the button as spinning: BeforePurchasingAction restores the
    // saved scales only for a highlighted button.
    button->setHighlighted(true);
    setPriceTextsVisible(button, false);
    DisableCancel();
}

void BasePopUp::BeforePurchasingAction(const std::string& buttonName, eng::ui::Widget* widget) {
    // Undoes PurchasingAction. Here the widget is the holder to search for the named button, not
    // the button itself as it is there, and an empty name does nothing.
    eng::Node* holder = widget ? static_cast<eng::Node*>(widget) : root_;
    if (!holder || buttonName.empty())
        return;
    auto* button = dynamic_cast<eng::ui::Widget*>(holder->getChildByName(buttonName));
    if (!button)
        return;
    button->setEnabled(true);
    // A button that is not highlighted keeps its scale, since the saved pair may never have been
    // set for it.
    if (button->isHighlighted()) {
        button->setScale(savedButtonScaleX_, savedButtonScaleY_);
        button->setHighlighted(false);
    }
    button->stopActionByTag(kSpinnerActionTag);
    // The spin stops at whatever angle it has reached, so the button is set upright again.
    button->setRotation(0.f);
    button->setTouchEnabled(true);
    setPriceTextsVisible(button, true);
    EnableCancel();
}

bool BasePopUp::ChildIsTextField(eng::Ref* object) {
    return isTextWidget(dynamic_cast<eng::Node*>(object));
}

void BasePopUp::setChildrenVisibilityByHardMode(const std::vector<eng::Node*>& nodes, int mode) {
    for (eng::Node* node : nodes) {
        if (!node)
            continue;
        // Text widgets keep their visibility whatever their name, but their children are still
        // visited below.
        if (!isTextWidget(node)) {
            const int shown = hardModeVisibility(node->getName(), mode);
            // A result of -1 means that the name carries no mode prefix, and such a node is left
            // as it is.
            if (shown >= 0)
                node->setVisible(shown == 1);
        }
        setChildrenVisibilityByHardMode(node->getChildren(), mode);
    }
}

void BasePopUp::setChildrenVisibilityByTag(const std::vector<eng::Node*>& nodes, bool visible,
                                           const std::string& tag) {
    for (eng::Node* node : nodes) {
        if (!node)
            continue;
        // The name up to its first underscore is compared, so "gold_bg_1" matches the tag "gold".
        // Nodes that do not match are left alone and not hidden.
        if (dynamic_cast<eng::ui::Widget*>(node) && !isTextWidget(node) &&
            GetSubStringBeforeToken(node->getName(), "_") == tag)
            node->setVisible(visible);
        setChildrenVisibilityByTag(node->getChildren(), visible, tag);
    }
}

std::string BasePopUp::GetSubStringBeforeToken(const std::string& text, const std::string& token) {
    // Leading separators are skipped, and token is a set of characters rather than a word.
    // "__gold_bar" with "_" gives "gold", "gold" gives itself, and "" or "__" gives "".
    const size_t start = text.find_first_not_of(token);
    if (start == std::string::npos)
        return "";
    const size_t end = text.find_first_of(token, start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void BasePopUp::forgetOpenState() {
    // Resets the flags without running callbacks, detaching the popup or telling PopUpManager; the
    // dim layer only stops taking touches and keeps its opacity.
    open_ = false;
    closing_ = false;
    if (dimLayer_)
        dimLayer_->setTouchEnabled(false);
}

void BasePopUp::removePopupBG() {
    breadcrumb("BasePopUp::removePopupBG");
    if (dimLayer_) {
        dimLayer_->setTouchEnabled(true);
        dimLayer_->stopAllActions();
        dimLayer_->removeFromParentAndCleanup(true);
        // Only Create makes a dim layer, so the popup goes without one from here on, and the null
        // keeps later calls from using the removed layer.
        dimLayer_ = nullptr;
        EnableCancel();
    }
    breadcrumb("BasePopUp::removePopupBG end");
}

void BasePopUp::PushButtonOneAfterAnother(eng::ui::Widget* button, int order) {
    if (button)
        stagedButtons_.emplace_back(button, order);
}

void BasePopUp::ShowButtonOneAfterAnother() {
    // Empties the queue, so a second call does nothing until buttons are pushed again.
    while (!stagedButtons_.empty()) {
        auto [button, order] = stagedButtons_.front();
        stagedButtons_.pop_front();
        const float scale = button->getScale();
        // All sequences start together and only the delay staggers them: order 0 waits 0.4 seconds
        // and order 3 waits 0.61. Each button shrinks to a tenth before Show, so it never flashes
        // at full size before growing.
        button->runAction(eng::Sequence::create({
            eng::DelayTime::create(order * 0.07f + 0.4f),
            eng::ScaleTo::create(0.01f, 0.1f * scale),
            eng::Show::create(),
            eng::EaseBackOut::create(eng::ScaleTo::create(0.2f, scale)),
        }));
    }
}

void BasePopUp::ActiveTimedLoadingScreen() {
    PurchasingAction("", nullptr);
    if (dimLayer_)
        dimLayer_->setTouchEnabled(false);
    // The timer is an action of this popup, so closing it within the five seconds cancels the
    // timer through stopAllActions.
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(5.f), eng::CallFunc::create([this] { removePopupBG(); })}));
}
