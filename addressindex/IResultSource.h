#pragma once
// A street search's results, handed out one at a time. A source stands on its first
// result when it is made; the caller's loop is: while HasCurrent, GetCurrent, then Next.

#include "addressindex/ISearchResultList.h"
#include "framework/core/RefCntPtr.h"
#include "framework/core/STModel.h"

class IResultSource {
public:
    virtual ~IResultSource() = default;
    // Moves to the next result; true when there is one.
    virtual bool Next() = 0;
    // The current result with one more reference; empty when there is none.
    virtual void GetCurrent(SearchResultPtr& out) = 0;
    virtual bool HasCurrent() = 0;
};

using ResultSourcePtr = vexo::RefCntPtr<IResultSource, vexo::STModel>;
