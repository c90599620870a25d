#pragma once

namespace eng {

// Reference-counted base of every engine object. A new object has a count of 1 and is deleted when
// the count reaches 0. Counting is game-thread only; constructing an object on another thread is
// fine as long as it is not autoreleased there.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference; deletes the object when none is left.
    void release();
    // Hands one reference to the autorelease pool, which releases it after this frame's drawing.
    // Until then the pending release still counts in getReferenceCount().
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

protected:
    Ref() = default;

private:
    unsigned refCount_ = 1;
};

// Retains `object` for the lifetime of the holder; null is allowed.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    explicit RefPtr(T* object) : object_(object) {
        if (object_)
            object_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
    RefPtr& operator=(const RefPtr& other) {
        reset(other.object_);
        return *this;
    }
    ~RefPtr() { reset(nullptr); }
    void reset(T* object) {
        if (object)
            object->retain();
        if (object_)
            object_->release();
        object_ = object;
    }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

}  // namespace eng
