#pragma once

#include <cstddef>
#include <new>

#include "engine/actions/Action.h"
#include "engine/actions/ActionPool.h"
#include "engine/base/Ref.h"

namespace eng {

// The children of a composite action (a sequence, a spawn), each retained, with a value of the
// composite's own per child, in one block of the action pool. Built once from a list of actions
// whose null entries are skipped; the list never changes after. Move-only. Game thread only.
template <class Extra>
class ActionChildren {
public:
    struct Child {
        RefPtr<FiniteTimeAction> action;
        Extra extra{};
    };

    ActionChildren() = default;
    ActionChildren(FiniteTimeAction* const* actions, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) size_ += actions[i] ? 1 : 0;
        if (size_ == 0)
            return;
        children_ = static_cast<Child*>(ActionPool::allocate(size_ * sizeof(Child)));
        Child* next = children_;
        for (std::size_t i = 0; i < count; ++i) {
            if (actions[i])
                new (next++) Child{RefPtr<FiniteTimeAction>(actions[i])};
        }
    }
    ActionChildren(ActionChildren&& other) noexcept : children_(other.children_), size_(other.size_) {
        other.children_ = nullptr;
        other.size_ = 0;
    }
    ActionChildren& operator=(ActionChildren&& other) noexcept {
        if (this != &other) {
            clear();
            children_ = other.children_;
            size_ = other.size_;
            other.children_ = nullptr;
            other.size_ = 0;
        }
        return *this;
    }
    ActionChildren(const ActionChildren&) = delete;
    ActionChildren& operator=(const ActionChildren&) = delete;
    ~ActionChildren() { clear(); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Child& operator[](std::size_t i) { return children_[i]; }
    const Child& operator[](std::size_t i) const { return children_[i]; }
    Child* begin() { return children_; }
    Child* end() { return children_ + size_; }
    const Child* begin() const { return children_; }
    const Child* end() const { return children_ + size_; }

private:
    void clear() {
        for (std::size_t i = size_; i > 0; --i) children_[i - 1].~Child();
        ActionPool::release(children_, size_ * sizeof(Child));
        children_ = nullptr;
        size_ = 0;
    }

    Child* children_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace eng
