#include "app/WeakRefPool.h"

#include <algorithm>

#include "app/WeakRef.h"
#include "engine/director/Director.h"
#include "engine/scheduler/Scheduler.h"

WeakRefPool& WeakRefPool::getInstance() {
    // Never destroyed: weak references held by other statics (a video's pending callback) go at
    // the process's exit, after any local static would have.
    static WeakRefPool* pool = new WeakRefPool();
    return *pool;
}

void WeakRefPool::add(WeakRef* weak) {
    entries_[weak->object_].push_back(weak);
    eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
    if (!scheduler->isUpdateScheduled(this)) {
        scheduler->scheduleUpdate(this, -1, false, [this](float dt) { update(dt); });
    }
}

void WeakRefPool::remove(WeakRef* weak) {
    std::vector<WeakRef*>& list = entries_[weak->object_];
    auto it = std::find(list.begin(), list.end(), weak);
    if (it != list.end())
        list.erase(it);
}

void WeakRefPool::update(float /*dt*/) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        std::vector<WeakRef*>& list = it->second;
        // An entry whose weak references are all gone says nothing of its object, which may be
        // gone too: drop it without touching the object.
        if (list.empty()) {
            it = entries_.erase(it);
            continue;
        }
        eng::Ref* object = it->first;
        if (object->getReferenceCount() != list.size()) {
            ++it;
            continue;
        }
        for (WeakRef* weak : list) weak->object_ = nullptr;
        // The entry goes before the object dies, so its destructor may add and remove weak
        // references freely (entries are only erased here; inserting keeps `it` valid).
        it = entries_.erase(it);
        for (unsigned holds = object->getReferenceCount(); holds > 0; --holds) object->release();
    }
}
