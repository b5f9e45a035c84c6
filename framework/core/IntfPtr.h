#pragma once
// A one-word handle to an IntfHolder: the way modules hand out an interface of an
// implementation whose class, factory and thread model stay private.

#include "framework/core/IntfHolder.h"

#include <utility>

namespace vexo {

template <class I> class IntfPtr {
public:
    IntfPtr() = default;

    // Adopts the holder (null gives the empty handle).
    explicit IntfPtr(IntfHolder<I>* holder) : holder_(holder) {}

    // A new handle on a counted implementation, or the empty handle when the pointer
    // is empty or the holder cannot be allocated.
    template <class Impl, class ThreadModel, class Factory>
    explicit IntfPtr(const RefCntPtr<Impl, ThreadModel, Factory>& implementation)
        : holder_(MakeIntfHolder<I>(implementation)) {}

    IntfPtr(const IntfPtr& other)
        : holder_(other.holder_ != nullptr ? other.holder_->clone() : nullptr) {}

    IntfPtr(IntfPtr&& other) noexcept : holder_(std::exchange(other.holder_, nullptr)) {}

    // Replaces the own holder by a clone of the source's (null for an empty source).
    // Assigning a handle to itself leaves it unchanged. The clone is made before the
    // own holder is deleted, which may destroy the object that holds the source.
    IntfPtr& operator=(const IntfPtr& other) {
        if (this == &other || holder_ == other.holder_) {
            return *this;
        }
        IntfHolder<I>* clone = other.holder_ != nullptr ? other.holder_->clone() : nullptr;
        reset();
        holder_ = clone;
        return *this;
    }

    IntfPtr& operator=(IntfPtr&& other) noexcept {
        if (this != &other) {
            IntfHolder<I>* taken = std::exchange(other.holder_, nullptr);
            reset();
            holder_ = taken;
        }
        return *this;
    }

    ~IntfPtr() { reset(); }

    // Deletes the holder; the handle is empty afterwards.
    void reset() { delete std::exchange(holder_, nullptr); }

    // Gives up the holder without deleting it.
    IntfHolder<I>* detach() { return std::exchange(holder_, nullptr); }

    IntfHolder<I>* holder() const { return holder_; }
    bool IsEmpty() const { return holder_ == nullptr; }
    explicit operator bool() const { return holder_ != nullptr; }

    I* get() const { return holder_ != nullptr ? holder_->object() : nullptr; }
    I* operator->() const { return holder_->object(); }
    I& operator*() const { return *holder_->object(); }

private:
    IntfHolder<I>* holder_ = nullptr;
};

} // namespace vexo
