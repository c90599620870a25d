#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/actions/Action.h"
#include "engine/actions/ActionPool.h"

namespace eng {

// Calls a function once. The function may do anything to the target, remove it or drop its last
// owner included: the target stays alive until the step ends. Actions stopped by the call never
// step again; the action manager does not call stop() on them, so a Sequence stopped that way
// still runs the instant children it reaches in the same step.
class CallFunc : public ActionInstant {
public:
    // Autoreleased; an empty function does nothing.
    static CallFunc* create(std::function<void()> function);
    // The same for a closure or another callable object, kept in a block of the action pool, so
    // a closure of any size costs no heap allocation of its own. (Function pointers, which may be
    // null, take the std::function form.)
    template <class F,
              std::enable_if_t<std::is_invocable_v<std::decay_t<F>&> && std::is_class_v<std::decay_t<F>> &&
                                   !std::is_same_v<std::decay_t<F>, std::function<void()>>,
                               int> = 0>
    static CallFunc* create(F&& function) {
        return autoreleased(
            new CallFunc(std::make_unique<CallOf<std::decay_t<F>>>(std::forward<F>(function))));
    }
    CallFunc* clone() const override;
    // A call is its own reverse.
    CallFunc* reverse() const override;
    void update(float t) override;

private:
    // The function, with its type erased.
    struct Call {
        virtual ~Call() = default;
        virtual void run() = 0;
        virtual std::unique_ptr<Call> copy() const = 0;
        static void* operator new(std::size_t bytes) { return ActionPool::allocate(bytes); }
        static void operator delete(void* block, std::size_t bytes) noexcept {
            ActionPool::release(block, bytes);
        }
    };
    template <class F>
    struct CallOf final : Call {
        explicit CallOf(F f) : function(std::move(f)) {}
        void run() override { function(); }
        std::unique_ptr<Call> copy() const override { return std::make_unique<CallOf>(function); }
        F function;
    };

    explicit CallFunc(std::unique_ptr<Call> call) : call_(std::move(call)) {}

    std::unique_ptr<Call> call_;  // null when there is nothing to call
};

}  // namespace eng
