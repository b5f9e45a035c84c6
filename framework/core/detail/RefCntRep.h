#pragma once
// The count record of a counted object: made and freed only by the object's factory.

#include "platform/WinTypes.h"

namespace vexo {

template <class T, class ThreadModel> struct RefCntRep {
    LONG count;      // how many RefCntPtr refer to the record; 1 when made
    T* const object; // never changed after the record is made
};

} // namespace vexo
