#pragma once
// A small heap object that keeps one reference on an implementation and shows it
// through one of its interfaces. Its own virtual operations know how to release the
// implementation, so the holder's user needs neither the implementation's class, its
// factory nor its thread model.

#include "framework/core/RefCntPtr.h"

#include <new>

namespace vexo {

template <class I> class IntfHolder {
public:
    // Deleting the holder releases its reference on the implementation.
    virtual ~IntfHolder() = default;
    // A new holder on the same implementation with one more reference; null when it
    // cannot be allocated.
    virtual IntfHolder* clone() const = 0;

    I* object() const { return object_; }

protected:
    explicit IntfHolder(I* object) : object_(object) {}
    IntfHolder(const IntfHolder&) = delete;
    IntfHolder& operator=(const IntfHolder&) = delete;

private:
    I* object_;
};

// The holder over an implementation held by a RefCntPtr.
template <class I, class Impl, class ThreadModel, class Factory = TFactory<Impl, ThreadModel>>
class CountedIntfHolder final : public IntfHolder<I> {
public:
    using Pointer = RefCntPtr<Impl, ThreadModel, Factory>;

    // A holder on a non-empty pointer (one more reference), or null when the pointer
    // is empty or the holder cannot be allocated.
    static IntfHolder<I>* Make(const Pointer& implementation) {
        if (implementation.IsEmpty()) {
            return nullptr;
        }
        return new (std::nothrow) CountedIntfHolder(implementation);
    }

    IntfHolder<I>* clone() const override { return new (std::nothrow) CountedIntfHolder(record_); }

    const Pointer& record() const { return record_; }

private:
    explicit CountedIntfHolder(const Pointer& implementation)
        : IntfHolder<I>(implementation.get()), record_(implementation) {}

    Pointer record_;
};

// Shorthand: MakeIntfHolder<IMapDrawer>(engine).
template <class I, class Impl, class ThreadModel, class Factory>
IntfHolder<I>* MakeIntfHolder(const RefCntPtr<Impl, ThreadModel, Factory>& implementation) {
    return CountedIntfHolder<I, Impl, ThreadModel, Factory>::Make(implementation);
}

} // namespace vexo
