#pragma once

// A counted copy of a value for the index tables' shared parts (key fields, comparator
// lists): empty when there is no memory for the object or its count.

#include "framework/core/RefCntPtr.h"
#include "framework/core/STModel.h"

#include <new>
#include <utility>

template <typename T> vexo::RefCntPtr<T, vexo::STModel> MakeCounted(T&& value) {
    T* object = new (std::nothrow) T(std::move(value));
    vexo::RefCntPtr<T, vexo::STModel> result(object);
    if (object != nullptr && result.IsEmpty()) {
        delete object;
    }
    return result;
}
