/*
 * Copies one node's position to another at each step, holding a reference to the leader until
 * stopped.
 */
#include "engine/actions/FollowPosition.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {

FollowPosition* FollowPosition::create(Node* leader) {
    if (!leader) {
        ENG_LOGW("actions", "FollowPosition: null leader");
        return nullptr;
    }
    return autoreleased(new FollowPosition(leader));
}

FollowPosition::FollowPosition(Node* leader) : leader_(leader) {}

FollowPosition* FollowPosition::clone() const {
    // After stop() there is no leader left, so a clone made then is null and logged.
    return create(leader_.get());
}

void FollowPosition::stop() {
    // Lets go of the leader even if the stopped action itself lives on; step() then does nothing.
    leader_.reset(nullptr);
    Action::stop();
}

void FollowPosition::step(float /*dt*/) {
    Node* target = getTarget();
    if (target && leader_)
        target->setPosition(leader_->getPosition());
}

}  // namespace eng
