/*
 * Runs one popup queue per scene type; while showing_ is set, the front entry of the current
 * type's queue is the popup on screen. Pushing only edits a queue, except that PushImmediately
 * over a showing popup moves on at once; otherwise the scene's CheckPopups starts the first popup.
 * After that PopupClosed drives the sequence: it drops the front, and NextStepDeque restores a
 * suspended popup or opens the next one. When nothing can be opened, OnLastPopupEnded makes room
 * for CheckPopups to start again.
 */
#include "popups/PopUpManager.h"

#include <algorithm>
#include <string>

#include "online/FireBase.h"
#include "popups/BasePopUp.h"

namespace {

PopUpManager* instance = nullptr;

void breadcrumb(const char* operation, const BasePopUp* popup) {
    puzzle::FireBase::getInstance()->crashlyticsLog(
        std::string("PopUpManager::") + operation + " " +
        (popup ? popup->getLayoutName() : std::string("nullptr")));
}

void runIfSet(const std::map<ELayersType, PopUpManager::Callback>& callbacks, ELayersType type) {
    auto found = callbacks.find(type);
    if (found != callbacks.end() && found->second) {
        // A copy: the callback may replace itself.
        PopUpManager::Callback callback = found->second;
        callback();
    }
}

}  // namespace

PopUpManager* PopUpManager::getInstance() {
    if (!instance)
        instance = new PopUpManager();
    return instance;
}

void PopUpManager::destroyInstance() {
    delete instance;
    instance = nullptr;
}

bool PopUpManager::isAlive(const WeakRef& entry) {
    const auto* popup = entry.get<BasePopUp>();
    return popup && (popup->getParent() || popup->getAttachOnOpen());
}

bool PopUpManager::contains(const std::deque<WeakRef>& queue, const BasePopUp* popup) {
    return std::any_of(queue.begin(), queue.end(),
                       [popup](const WeakRef& entry) { return entry.get() == popup; });
}

void PopUpManager::SetCurrentLayer(eng::Layer* layer, ELayersType type) {
    if (layer == currentLayer_)
        return;
    puzzle::FireBase::getInstance()->crashlyticsLog("PopUpManager::SetCurrentLayer " + std::to_string(type));
    locked = false;
    // Runs before currentType_ changes, so the outgoing type's queue is emptied while popups
    // already pushed for another type survive the switch.
    if (currentLayer_)
        queues_[currentType_].clear();
    currentLayer_ = layer;
    currentType_ = type;
    showing_ = false;
}

void PopUpManager::SetStartCallbackManager(ELayersType type, Callback callback) {
    startCallbacks_[type] = std::move(callback);
}

void PopUpManager::SetEndCallbackManager(ELayersType type, Callback callback) {
    endCallbacks_[type] = std::move(callback);
}

void PopUpManager::Push(ELayersType type, BasePopUp* popup) {
    if (type == ECurrentLayer || !popup)
        return;
    std::deque<WeakRef>& queue = queues_[type];
    if (!contains(queue, popup))
        queue.emplace_back(popup);
}

void PopUpManager::PushToFront(ELayersType type, BasePopUp* popup) {
    breadcrumb("PushToFront", popup);
    if (!popup)
        return;
    std::deque<WeakRef>& queue = queues_[resolve(type)];
    if (contains(queue, popup))
        return;
    // The showing popup has to stay at index 0, because PopupClosed recognises it there: with A
    // showing and B waiting, pushing C gives A, C, B.
    if (resolve(type) == currentType_ && showing_ && !queue.empty())
        queue.emplace(queue.begin() + 1, popup);
    else
        queue.emplace_front(popup);
}

// With A showing and B waiting, pushing C suspends A, leaves the queue as C, B and opens C;
// closing C puts A back in front, giving A, B.
void PopUpManager::PushImmediately(ELayersType type, BasePopUp* popup) {
    breadcrumb("PushImmediately", popup);
    if (!popup)
        return;
    std::deque<WeakRef>& queue = queues_[resolve(type)];
    if (contains(queue, popup))
        return;
    if (resolve(type) != currentType_ || !showing_ || queue.empty()) {
        queue.emplace_front(popup);
        return;
    }
    if (isAlive(queue.front())) {
        suspended_[currentType_].push_back(queue.front());
        queue.front().get<BasePopUp>()->MoveForSecondaryPopupOpen();
    }
    queue.pop_front();
    queue.emplace_front(popup);
    // False, since restoring here would put the popup just suspended back in front of the new one.
    NextStepDeque(false);
}

bool PopUpManager::CheckIfAlreadyExists(ELayersType type, BasePopUp* popup) const {
    breadcrumb("CheckIfAlreadyExists", popup);
    auto found = queues_.find(type);
    return found != queues_.end() && contains(found->second, popup);
}

void PopUpManager::runStartCallback() {
    runIfSet(startCallbacks_, currentType_);
}

void PopUpManager::openFront() {
    std::deque<WeakRef>& queue = queues_[currentType_];
    while (!queue.empty() && !isAlive(queue.front())) queue.pop_front();
    if (queue.empty()) {
        OnLastPopupEnded();
        return;
    }
    // Held for the call: the start callback may drop the scene's own reference.
    WeakRef front = queue.front();
    runStartCallback();
    if (auto* popup = front.get<BasePopUp>())
        popup->Open();
}

void PopUpManager::CheckPopups() {
    if (locked || !hasCurrent() || showing_)
        return;
    // Without this return an empty queue would reach OnLastPopupEnded and run the end callback on
    // every frame.
    if (queues_[currentType_].empty())
        return;
    // Set before openFront, which clears it again through OnLastPopupEnded when every queued entry
    // is dead.
    showing_ = true;
    openFront();
}

void PopUpManager::PopupClosed(BasePopUp* popup) {
    breadcrumb("PopupClosed", popup);
    if (!hasCurrent())
        return;
    std::deque<WeakRef>& queue = queues_[currentType_];
    if (queue.empty() || queue.front().get() != popup) {
        // A popup set aside for another one and closed meanwhile is never brought back.
        std::erase_if(suspended_[currentType_], [popup](const WeakRef& kept) { return kept.get() == popup; });
        return;
    }
    queue.pop_front();
    NextStepDeque(true);
}

// Suspended popups return last in, first out, one per call: if C covered A and D covered C,
// closing D restores C, then closing C restores A. A restored popup also passes through openFront,
// so the start callback runs for it again.
void PopUpManager::NextStepDeque(bool restoreSuspended) {
    std::deque<WeakRef>& queue = queues_[currentType_];
    std::deque<WeakRef>& suspended = suspended_[currentType_];
    if (restoreSuspended && !suspended.empty() && !locked) {
        queue.push_front(suspended.back());
        suspended.pop_back();
        if (!isAlive(queue.front()))
            queue.pop_front();
        else
            queue.front().get<BasePopUp>()->MoveBackAfterSecondaryPopupClose();
    }
    // A locked queue ends here too, even with entries left; showing_ falls to false, so
    // CheckPopups can open them once unlocked.
    if (!queue.empty() && !locked)
        openFront();
    else
        OnLastPopupEnded();
}

void PopUpManager::OnLastPopupEnded() {
    // Cleared first, so the end callback already sees no popup showing.
    showing_ = false;
    runIfSet(endCallbacks_, currentType_);
}

// The showing popup counts too, as it stays in its queue until it closes; dead entries count until
// they are dropped.
bool PopUpManager::IsTherePopupWaiting() const {
    if (hasCurrent()) {
        auto found = queues_.find(currentType_);
        if (found != queues_.end() && !found->second.empty())
            return true;
    }
    return IsthereSconderyWaiting();
}

bool PopUpManager::IsthereSconderyWaiting() const {
    auto found = suspended_.find(currentType_);
    return found != suspended_.end() && !found->second.empty();
}

void PopUpManager::ClearSecondery() {
    suspended_.clear();
}

void PopUpManager::clearAllPopupsWaiting() {
    queues_.clear();
    suspended_.clear();
    showing_ = false;
}
