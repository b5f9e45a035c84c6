#pragma once
// What the views, the popups and the document call on a stored target: copying a target,
// turning the record back into a target, its text line, clearing, comparing and its two
// display texts.

#include "framework/core/IntfPtr.h"

#include <string>

class TargetImpl;
class StoredTargetRecord;

class IStoredTarget {
public:
    virtual ~IStoredTarget() = default;
    virtual bool assignFrom(vexo::IntfPtr<TargetImpl> target) = 0;
    virtual int fillTarget(vexo::IntfPtr<TargetImpl> target, bool takeFirst) = 0;
    virtual bool parseLine(const std::wstring& line) = 0;
    virtual std::wstring formatLine() = 0;
    virtual void clear() = 0;
    virtual bool equals(const StoredTargetRecord& other) = 0;
    virtual std::wstring getDisplayText(bool multiLine) = 0;
    virtual std::wstring getDetailText(bool multiLine) = 0;
};
