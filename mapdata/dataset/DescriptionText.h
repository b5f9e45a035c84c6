#pragma once
// The description text of a point of interest ("POIDescription.fsx"), counted.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"

#include <string>

class DescriptionText {
public:
    explicit DescriptionText(std::wstring text) : text_(std::move(text)) {}
    virtual ~DescriptionText() = default;
    virtual void GetText(std::wstring& out) const { out = text_; }

private:
    std::wstring text_;
};

using DescriptionTextPtr = vexo::RefCntPtr<DescriptionText, vexo::MTModel>;
