#pragma once
// An advice: a walk over the sentences of a route's manoeuvres, from the one it was made for to
// the arrival. Its first sentence is spoken as the announcement it was made as; the following
// sentences are those of the route description.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "guidance/AdviceSentence.h"

class IAdvice;
using AdvicePtr = vexo::RefCntPtr<IAdvice, vexo::MTModel>;

class IAdvice {
public:
    virtual ~IAdvice() = default;
    // True while a sentence is available.
    virtual bool getFlag() const = 0;
    // The current sentence; empty when there is none or it cannot be allocated.
    virtual AdviceSentencePtr buildOutput() const = 0;
    // Moves on to the next sentence.
    virtual void nextIndex() = 0;
    // A copy at the same sentence; empty when it cannot be allocated.
    virtual AdvicePtr clone() const = 0;
};
