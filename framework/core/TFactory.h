#pragma once
// Factory of the count records of one object type and thread model.

#include "framework/core/detail/RefCntRep.h"

#include <new>

template <class T, class ThreadModel> struct TFactory {
    using Rep = vexo::RefCntRep<T, ThreadModel>;

    // A new record {count 1, object}, or null when it cannot be allocated (the object
    // is then neither tested nor deleted).
    static Rep* AllocRep(T* object) { return new (std::nothrow) Rep{1, object}; }

    // Deletes the object (through its virtual destructor where it has one), then frees
    // the record.
    static void DeallocRep(Rep* rep) {
        if (rep->object != nullptr) {
            delete rep->object;
        }
        delete rep;
    }
};
