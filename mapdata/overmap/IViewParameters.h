#pragma once
// What the overmap engine asks of the parameters of the view it last drew: to forget the
// labels placed on it, so that the labels of a removed overlay map disappear at the next
// drawing. The map rendering's view parameters implement it.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"

class IViewParameters {
public:
    virtual ~IViewParameters() = default;
    virtual void ClearLabelCache() = 0;
};

using ViewParametersPtr = vexo::RefCntPtr<IViewParameters, vexo::MTModel>;
