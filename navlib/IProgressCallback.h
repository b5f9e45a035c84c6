#pragma once
// The progress observer the views' progress dialogs implement and the navigation library's
// long operations report to. Its first two operations are the route calculation's own
// observer, so the routing engine and the server take it as it is.

#include "routing/IRouteProgress.h"

#include <cstdint>

class IProgressCallback : public IRouteProgress {
public:
    IProgressCallback() = default;
    ~IProgressCallback() override = default;

    bool IsCancelled() override { return QueryCancel(); }
    // The part's percent, and the whole's when the part count and index are known. A part
    // count below 1 counts as not set: there is no whole to show.
    void SetProgress(std::int32_t percent) override {
        if (partCount_ < 1 || partIndex_ == -1) {
            return;
        }
        SetPartProgress(percent);
        SetTotalProgress((percent + (partIndex_ - 1) * 100) / partCount_);
    }
    virtual bool QueryCancel() = 0;
    virtual void SetCount(std::int32_t count) { partCount_ = count; }
    // 1-based.
    virtual void SetIndex(std::int32_t index) { partIndex_ = index; }
    virtual void SetTotalProgress(std::int32_t percent) = 0;
    virtual void SetPartProgress(std::int32_t percent) = 0;
    // The second text may be null.
    virtual void SetTexts(const wchar_t* from, const wchar_t* to) = 0;

protected:
    std::int32_t partCount_ = -1; // -1: not set
    std::int32_t partIndex_ = -1; // 1-based; -1: not set
};
