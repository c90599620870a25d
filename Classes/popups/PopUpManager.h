#pragma once

#include <deque>
#include <functional>
#include <map>

#include "app/WeakRef.h"
#include "popups/ELayersType.h"

namespace eng {
class Layer;
}
class BasePopUp;

// Decides which popup a main scene shows and when. Each main scene registers itself as the
// current layer when it becomes visible; popups wait in the queue of their scene type; every
// frame the scene asks the queue to open the next popup when none shows (CheckPopups); a closing
// popup moves the queue on, and the scene's end callback runs when it runs dry. A popup can be
// shown at once over the showing one, which slides aside, waits in a second queue and comes back
// when the new one closes.
//
// The queues hold popups only through weak references: a popup nothing else keeps alive is let
// go by the weak-reference pass and its entry reads as dead. An entry is alive while it refers to
// a BasePopUp that has a parent node or is attached on open.
//
// Ownership: one process-wide instance created on first use and never destroyed.
// Threading: game thread only.
class PopUpManager {
public:
    using Callback = std::function<void()>;

    static PopUpManager* getInstance();
    // Forgets every queue, callback and the current layer (tests).
    static void destroyInstance();

    // While locked no popup is opened by the queue; pushes and closes still update it.
    bool locked = false;

    // Makes `layer` the current popup host; the waiting popups of the previous scene are dropped.
    // Nothing when it is already current.
    void SetCurrentLayer(eng::Layer* layer, ELayersType type);
    ELayersType GetCurrentLayerType() const { return currentType_; }
    eng::Layer* GetCurrentLayer() const { return currentLayer_; }
    // Run before each popup the queue opens, and once each time the queue runs dry.
    void SetStartCallbackManager(ELayersType type, Callback callback);
    void SetEndCallbackManager(ELayersType type, Callback callback);

    // At the back of that type's queue; type 0 and a popup already queued are ignored.
    void Push(ELayersType type, BasePopUp* popup);
    // First (or right behind the showing one) of that type's queue; 0 is the current type.
    void PushToFront(ELayersType type, BasePopUp* popup);
    // At once over the showing popup of the current type, else first in the queue.
    void PushImmediately(ELayersType type, BasePopUp* popup);
    bool CheckIfAlreadyExists(ELayersType type, BasePopUp* popup) const;

    // The per-frame step of the current scene.
    void CheckPopups();
    // Every popup that closes reports here.
    void PopupClosed(BasePopUp* popup);
    void NextStepDeque(bool restoreSuspended);
    void OnLastPopupEnded();

    bool IsTherePopupWaiting() const;
    bool GetIsAnyPopupOpened() const { return showing_; }
    bool isItLocked() const { return locked; }
    bool IsAnyOtherFeatureRunning() const { return false; }
    bool IsthereSconderyWaiting() const;
    void ClearSecondery();
    void clearAllPopupsWaiting();

    // The waiting popups of a type, front first (tests and diagnostics).
    const std::deque<WeakRef>& queueOf(ELayersType type) { return queues_[type]; }

private:
    PopUpManager() = default;

    static bool isAlive(const WeakRef& entry);
    static bool contains(const std::deque<WeakRef>& queue, const BasePopUp* popup);
    // The same type, 0 read as the current one.
    ELayersType resolve(ELayersType type) const { return type == ECurrentLayer ? currentType_ : type; }
    bool hasCurrent() const { return currentType_ != ECurrentLayer && currentLayer_; }
    void runStartCallback();
    // Opens the live front entry of the current queue; dead ones before it are dropped, and with
    // none left the queue ends.
    void openFront();

    std::map<ELayersType, std::deque<WeakRef>> queues_;
    std::map<ELayersType, std::deque<WeakRef>> suspended_;
    std::map<ELayersType, Callback> startCallbacks_;
    std::map<ELayersType, Callback> endCallbacks_;
    ELayersType currentType_ = ECurrentLayer;
    eng::Layer* currentLayer_ = nullptr;
    bool showing_ = false;
};
