#pragma once

// A counted copy of a value for the index tables' shared parts (key fields, comparator
// lists), counted across threads: empty when there is no memory for the object or its count.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"

#include <new>
#include <utility>

template <typename T> vexo::RefCntPtr<T, vexo::MTModel> MakeCounted(T&& value) {
    T* object = new (std::nothrow) T(std::move(value));
    vexo::RefCntPtr<T, vexo::MTModel> result(object);
    if (object != nullptr && result.IsEmpty()) {
        delete object;
    }
    return result;
}
