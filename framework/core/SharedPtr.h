#pragma once
// A two-word pointer {count cell, object} for process-wide singletons. Count cells
// come from the CountPool of the pointer's type. The thread model chooses how the
// count changes (vexo::STModel plainly, vexo::MTModel interlocked); the pool itself
// is only touched by the first creation and by the release that reaches 0.

#include "framework/core/STModel.h"
#include "framework/core/detail/CountPool.h"

#include <utility>

template <class T, class ThreadModel = vexo::STModel> class SharedPtr {
public:
    SharedPtr() = default;

    // Takes ownership of a new object with count 1. A null object takes no cell; when
    // no cell can be had the pointer stays empty and the object is left alone.
    explicit SharedPtr(T* object) {
        if (object != nullptr) {
            CountCell* cell = Pool().Allocate();
            if (cell != nullptr) {
                cell->count = 1;
                cell_ = cell;
                object_ = object;
            }
        }
    }

    SharedPtr(const SharedPtr& other) : cell_(other.cell_), object_(other.object_) {
        if (object_ != nullptr) {
            ThreadModel::Increment(cell_->count);
        } else {
            cell_ = nullptr;
        }
    }

    SharedPtr& operator=(const SharedPtr& other) {
        if (object_ == other.object_) {
            return *this;
        }
        // The new reference is taken before the old one is dropped.
        T* object = other.object_;
        CountCell* cell = object != nullptr ? other.cell_ : nullptr;
        if (object != nullptr) {
            ThreadModel::Increment(cell->count);
        }
        release();
        object_ = object;
        cell_ = cell;
        return *this;
    }

    ~SharedPtr() { release(); }

    // Drops this pointer's reference; the last one destroys the object and returns the
    // cell to the pool.
    void release() {
        T* object = std::exchange(object_, nullptr);
        CountCell* cell = std::exchange(cell_, nullptr);
        if (object != nullptr && ThreadModel::DecrementToZero(cell->count)) {
            delete object;
            Pool().Free(cell);
        }
    }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    LONG useCount() const { return object_ != nullptr ? cell_->count : 0; }

    // The count pool of this pointer type.
    static CountPool& Pool() {
        static constinit CountPool pool;
        return pool;
    }

private:
    CountCell* cell_ = nullptr;
    T* object_ = nullptr;
};
