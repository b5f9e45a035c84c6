#pragma once
// The caller's own results of a name search, which the overlay matches are merged into:
// a stream ordered by collated name, read from its current result on.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"

#include <string>

class INameResultStream {
public:
    virtual ~INameResultStream() = default;
    virtual bool IsValid() = 0;
    // Moves to the next result; answers IsValid.
    virtual bool Next() = 0;
    // The current result's name; empty when there is none.
    virtual std::wstring CurrentName() = 0;
};

using NameResultStreamPtr = vexo::RefCntPtr<INameResultStream, vexo::MTModel>;
