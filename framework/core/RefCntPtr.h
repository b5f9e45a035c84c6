#pragma once
// A one-word pointer to a count record {count, object}. The last release destroys the
// object and frees the record, on the releasing thread. The thread model is always
// named: vexo::MTModel for objects shared by several threads, vexo::STModel otherwise.

#include "framework/core/TFactory.h"
#include "framework/core/detail/RefCntRep.h"

#include <utility>

namespace vexo {

template <class T, class ThreadModel, class Factory = TFactory<T, ThreadModel>> class RefCntPtr {
public:
    using Rep = RefCntRep<T, ThreadModel>;

    RefCntPtr() = default;

    // Takes ownership of the object: a new record with count 1. A null object, or a
    // record that cannot be allocated, leaves the pointer empty (the object untouched).
    explicit RefCntPtr(T* object) : rep_(object != nullptr ? Factory::AllocRep(object) : nullptr) {}

    // Adopts a record that already carries this pointer's reference.
    static RefCntPtr FromRep(Rep* rep) {
        RefCntPtr result;
        result.rep_ = rep;
        return result;
    }

    RefCntPtr(const RefCntPtr& other) : rep_(other.rep_) {
        if (rep_ != nullptr) {
            ThreadModel::Increment(rep_->count);
        }
    }

    RefCntPtr(RefCntPtr&& other) noexcept : rep_(std::exchange(other.rep_, nullptr)) {}

    RefCntPtr& operator=(const RefCntPtr& other) {
        if (rep_ == other.rep_) {
            return *this;
        }
        // The new reference is taken before the old one is dropped: the release may
        // destroy the object that holds the source.
        Rep* taken = other.rep_;
        if (taken != nullptr) {
            ThreadModel::Increment(taken->count);
        }
        release();
        rep_ = taken;
        return *this;
    }

    RefCntPtr& operator=(RefCntPtr&& other) noexcept {
        if (this != &other) {
            Rep* taken = std::exchange(other.rep_, nullptr);
            release();
            rep_ = taken;
        }
        return *this;
    }

    ~RefCntPtr() { release(); }

    // Drops this pointer's reference; the pointer is empty afterwards.
    void release() {
        Rep* rep = std::exchange(rep_, nullptr);
        if (rep != nullptr && ThreadModel::DecrementToZero(rep->count)) {
            Destroy(rep);
        }
    }

    bool IsEmpty() const { return rep_ == nullptr; }
    explicit operator bool() const { return rep_ != nullptr; }

    T* get() const { return rep_ != nullptr ? rep_->object : nullptr; }
    T* operator->() const { return rep_->object; }
    T& operator*() const { return *rep_->object; }

    Rep* rep() const { return rep_; }
    // The record's count as this thread sees it (diagnostics and tests).
    LONG useCount() const { return rep_ != nullptr ? rep_->count : 0; }

    friend bool operator==(const RefCntPtr& a, const RefCntPtr& b) { return a.rep_ == b.rep_; }

private:
    // Kept out of line: the last release is rare, and inlined frees make the compiler's
    // use-after-free analysis guess at aliasing between unrelated pointers.
    [[gnu::noinline]] static void Destroy(Rep* rep) { Factory::DeallocRep(rep); }

    Rep* rep_ = nullptr;
};

} // namespace vexo
