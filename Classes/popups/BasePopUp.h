#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace eng {
class ActionInterval;
class LayerColor;
namespace ui {
class Button;
}
}  // namespace eng

// How a popup comes in and goes out; also selects its start and aside positions.
enum PopupDirection {
    POPUP_HORIZONTAL = 0,  // slides in from the left
    POPUP_VERTICAL = 1,    // slides down from above the screen
    POPUP_CENTRAL = 2,     // scales up at the centre
    POPUP_NO_ANIMATE = 3,  // appears at once
    POPUP_CORNER = 4,      // grows out of a given point
    POPUP_ON_SCREEN = 5,   // placed at the origin
};

// Which of the "hard_", "super_hard_" and "extra_hard_" nodes a layout shows.
enum HardMode {
    HARD_MODE_NORMAL = 0,
    HARD_MODE_HARD = 1,
    HARD_MODE_SUPER_HARD = 2,
    HARD_MODE_EXTRA_HARD = 3
};

// The base of every popup: a full-screen layer that loads one JSON layout ("<name>.json"), dims
// the scene behind it with a colour layer added to the same parent, comes in from its direction,
// answers the back key, and closes through a fixed chain (close callback, animation, close-end
// callback, Closed(), after-close callback) that ends in the popup queue (PopUpManager).
//
// Ownership: an engine object. A popup made with attach-on-open is held by its creator's
// reference (the queue holds popups only weakly) and is in the scene graph only while it shows;
// any other popup is autoreleased and owned by its parent once added. A popup with an owner
// variable, or made destroy-on-close, removes itself and its dim layer when it closes and sets
// the owner variable to null. The parent is not retained.
//
// Closing runs once: from the first close until Closed(), further closes, cancel taps and back
// keys are ignored.
//
// Threading: game thread only.
class BasePopUp : public eng::Layer {
public:
    using Callback = std::function<void()>;
    // Runs on the parent when the popup opens, before its entry animation.
    using OpenSelector = std::function<void()>;

    // The tag of the purchase spinner's turning action.
    static constexpr int kSpinnerActionTag = 1112;
    // The dim layer's alpha and the opacity it fades to.
    static constexpr int kDimAlpha = 170;
    static constexpr int kDimOpacity = 100;
    // The back key's code.
    static constexpr int kBackKey = 6;

    // --- Creators ------------------------------------------------------------------------------
    // Each gives null when the parent is null (CreateHorizontalForQA allows none), the layout name
    // empty or the layout missing. The popup is autoreleased unless attach-on-open is set (then it
    // holds the creator's reference, unless `autoreleaseAnyway`). `owner` may be null.
    static BasePopUp* CreateHorizontal(eng::Node* parent, const std::string& layout,
                                       const std::string& cancelName, Callback closeCallback,
                                       BasePopUp** owner, bool attachOnOpen, bool animateCancel,
                                       bool autoreleaseAnyway = false);
    static BasePopUp* CreateHorizontalForQA(eng::Node* parent, const std::string& layout,
                                            const std::string& cancelName, Callback closeCallback,
                                            BasePopUp** owner, bool attachOnOpen, bool animateCancel);
    static BasePopUp* CreateVertical(eng::Node* parent, const std::string& layout,
                                     const std::string& cancelName, Callback closeCallback, BasePopUp** owner,
                                     bool attachOnOpen, bool destroyOnClose, bool animateCancel,
                                     bool autoreleaseAnyway = false);
    static BasePopUp* CreateCentral(eng::Node* parent, const std::string& layout,
                                    const std::string& cancelName, Callback closeCallback, BasePopUp** owner,
                                    bool attachOnOpen, bool destroyOnClose, bool animateCancel);
    static BasePopUp* CreateNoAnimate(eng::Node* parent, const std::string& layout,
                                      const std::string& cancelName, Callback closeCallback,
                                      BasePopUp** owner, bool attachOnOpen, bool destroyOnClose,
                                      bool animateCancel, bool noBackground);
    static BasePopUp* CreateCorner(eng::Node* parent, const std::string& layout,
                                   const std::string& cancelName, const eng::Vec2& point,
                                   Callback closeCallback, BasePopUp** owner, bool attachOnOpen,
                                   bool destroyOnClose, bool animateCancel, bool noBackground);
    static BasePopUp* CreateOnScreen(eng::Node* parent, const std::string& layout,
                                     const std::string& cancelName, const eng::Vec2& point,
                                     Callback closeCallback, BasePopUp** owner, bool attachOnOpen,
                                     bool destroyOnClose, bool animateCancel, bool noBackground);

    ~BasePopUp() override;

    // --- Virtual operations --------------------------------------------------------------------
    // Fits the layout root into the visible area: scale min(visible w / w, visible h / h).
    virtual void ResizeThePopupDueToLackOfZirir();
    virtual void Open(OpenSelector selector = nullptr);
    virtual void OpenSecondary(OpenSelector selector = nullptr);
    // An empty close-end callback keeps the stored one.
    virtual void Close(Callback closeCallback, Callback closeEndCallback);
    virtual void CloseWithEndCallback(Callback closeCallback, Callback closeEndCallback);
    virtual void closeNoAnimate(Callback closeEndCallback);
    // Builds the popup; false when the layout cannot be loaded.
    virtual bool Create(eng::Node* parent, const std::string& layout, PopupDirection direction,
                        const std::string& cancelName, Callback closeCallback, BasePopUp** owner,
                        bool attachOnOpen, bool destroyOnClose, bool animateCancel, bool noBackground,
                        const eng::Vec2& point, Callback closeEndCallback);
    // The same fit with the margins (points) taken from the visible size.
    virtual void ResizeThePopupDueToLackOfZirir(float widthMargin, float heightMargin);

    // Depth first through the layout (own children first); null without a layout or when the
    // hit is no widget.
    eng::ui::Widget* getChildByTag(int tag) const override;
    eng::ui::Widget* getChildByName(const std::string& name) const override;
    void onKeyReleased(int keyCode) override;

    // --- Opening and closing -------------------------------------------------------------------
    void OpenNoAnimate();
    // Closes with the stored callbacks when one of them is set and the popup has a parent.
    void CloseWithPresetCallback();
    // The cancel button's handler (touch end): the close sound for "x_btn" / "exit_btn", then
    // as CloseWithPresetCallback.
    void CancelLevelClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void Closed();
    void DisableCancel();
    void EnableCancel();

    void SetOpenCallBack(OpenSelector selector, Callback callback);
    void SetOpenCallBackFunc(Callback callback) { openCallback_ = std::move(callback); }
    void SetCloseCallback(Callback callback) { closeCallback_ = std::move(callback); }
    void SetCloseEndCallback(Callback callback) { closeEndCallback_ = std::move(callback); }
    // Runs after Closed(), in the same step (the popup may already be destroyed by then).
    void SetAfterPopupLKilledCallback(Callback callback) { afterCloseCallback_ = std::move(callback); }

    // --- A second popup over this one --------------------------------------------------------
    void MoveForSecondaryPopupOpen();
    void MoveBackAfterSecondaryPopupClose();
    // An error popup over this one; OK closes this popup too when `closeAfter`, else brings
    // it back.
    void ShowError(const std::string& title, const std::string& message, bool closeAfter);

    // --- Shared helpers ----------------------------------------------------------------------
    // Opens the coin store over this popup's parent (origin 4 from a level, else 2).
    void GetCoins(bool flag, int value, int originValue, bool fromLevel);
    void createCoinsPopup() {}
    // The purchase spinner on a buy button (the widget, else the layout's button of that name).
    void PurchasingAction(const std::string& buttonName, eng::ui::Widget* widget);
    void BeforePurchasingAction(const std::string& buttonName, eng::ui::Widget* widget);
    static bool ChildIsTextField(eng::Ref* object);
    static void setChildrenVisibilityByHardMode(const std::vector<eng::Node*>& nodes, int mode);
    static void setChildrenVisibilityByTag(const std::vector<eng::Node*>& nodes, bool visible,
                                           const std::string& tag);
    // The first token of `text` split at any character of `token` (leading ones skipped); the
    // input is not changed. "" when there is none.
    static std::string GetSubStringBeforeToken(const std::string& text, const std::string& token);
    // The popup's tag is one the back key never closes, or the store is busy.
    bool IsOnBackBtnIgnorePopupList() const;
    void removePopupBG();
    // Clears the open and closing flags without the closing chain: a popup whose close was
    // stopped half-way (the QA console opened again) would otherwise ignore every later close.
    void forgetOpenState();
    void PushButtonOneAfterAnother(eng::ui::Widget* button, int order);
    void ShowButtonOneAfterAnother();
    void ActiveTimedLoadingScreen();

    // --- State ---------------------------------------------------------------------------------
    eng::Size GetPopupSize() const;
    bool isOpen() const { return open_; }
    bool isClosing() const { return closing_; }
    bool isMovedAside() const { return movedAside_; }
    bool getAttachOnOpen() const { return attachOnOpen_; }
    PopupDirection getDirection() const { return direction_; }
    const std::string& getLayoutName() const { return layoutName_; }
    eng::ui::Widget* getCancelButton() const { return cancelButton_; }
    eng::LayerColor* getPopupBG() const { return dimLayer_; }
    void setPopupParent(eng::Node* parent) { parent_ = parent; }
    const eng::Vec2& getStartPosition() const { return startPosition_; }
    const eng::Vec2& getAsidePosition() const { return asidePosition_; }
    void setDeltaToMoveUpOnNextShow(int delta) { deltaToMoveUpOnNextShow_ = delta; }
    int getDeltaToMoveUpOnNextShow() const { return deltaToMoveUpOnNextShow_; }
    void setPopUpAboveOriginalPosition() { positionMark_ = 1; }
    void setPopUpBelowOriginalPosition() { positionMark_ = -1; }
    void setPopUpOnOriginalPosition() { positionMark_ = 0; }
    bool isPopUpAboveOriginalPosition() const { return positionMark_ == 1; }
    bool isPopUpBelowOriginalPosition() const { return positionMark_ == -1; }
    bool isPopUpOnOriginalPosition() const { return positionMark_ == 0; }

protected:
    BasePopUp() = default;

    // Writes "<operation>, popup: <layout>" to the crash reporter.
    void breadcrumb(const char* operation) const;

private:
    // `new T`, Create with `direction`, then the creators' reference rule.
    static BasePopUp* make(eng::Node* parent, const std::string& layout, PopupDirection direction,
                           const std::string& cancelName, Callback closeCallback, BasePopUp** owner,
                           bool attachOnOpen, bool destroyOnClose, bool animateCancel, bool noBackground,
                           const eng::Vec2& point, bool autoreleaseAnyway, bool needsParent = true);
    // The steps every opening shares: the breadcrumb, attaching, the parent's back key, the open
    // flag. False (nothing done after the breadcrumb) when the popup is open already.
    bool beginOpening(const char* operation);
    // The parent's back key on or off when the parent is a layer.
    void setParentBackKey(bool enabled);
    // The entry and exit animations of the direction.
    eng::ActionInterval* openAnimation();
    eng::ActionInterval* closeAnimation();
    float cornerDistance() const;
    void playSwish(const char* sound) const;
    eng::ui::Button* spinnerButton(const std::string& buttonName, eng::ui::Widget* widget) const;

    eng::ui::Widget* cancelButton_ = nullptr;
    Callback closeCallback_;
    Callback closeEndCallback_;
    Callback afterCloseCallback_;
    Callback openCallback_;
    OpenSelector openSelector_;
    eng::Node* parent_ = nullptr;
    PopupDirection direction_ = POPUP_HORIZONTAL;
    int deltaToMoveUpOnNextShow_ = 0;
    int positionMark_ = 0;
    eng::LayerColor* dimLayer_ = nullptr;  // a child of the parent, not retained
    bool attachOnOpen_ = false;
    eng::ui::Widget* root_ = nullptr;  // a child of this popup
    std::deque<std::pair<eng::ui::Widget*, int>> stagedButtons_;
    bool open_ = false;
    bool closing_ = false;
    bool movedAside_ = false;
    eng::Vec2 onScreenPosition_;
    eng::Vec2 startPosition_;
    eng::Vec2 asidePosition_;
    float savedScale_ = 1.f;
    bool destroyOnClose_ = false;
    float savedButtonScaleX_ = 1.f;
    float savedButtonScaleY_ = 1.f;
    BasePopUp** owner_ = nullptr;
    std::string layoutName_;
};
