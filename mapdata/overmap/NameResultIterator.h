#pragma once
// The overlay labels that matched a name search, as overlay map objects: first the names
// that start with the text, then the spelling variants, then the names that contain it.
// It holds copies of the labels, so the label cache may be rebuilt while it is used.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"
#include "mapdata/dataset/MapObject.h"
#include "mapdata/overmap/LabelMatching.h"

#include <deque>

class OvermapEngine;

class NameResultIterator {
public:
    explicit NameResultIterator(OvermapEngine* engine);
    virtual ~NameResultIterator() = default;

    // Takes the matches of the three queues.
    void Fill(const LabelQueue& prefix, const LabelQueue& fuzzy, const LabelQueue& inner);
    // Positions on the first match; Next on the following one. Answer IsValid.
    virtual bool Start();
    virtual bool Next();
    virtual bool IsValid() const { return !current_.IsEmpty(); }
    void Current(MapObjectPtr& out) const { out = current_; }
    // The current match's distance in metres (-1 when not measured).
    float CurrentDistance() const { return distance_; }

private:
    OvermapEngine* engine_;
    std::deque<CachedLabel> prefix_, fuzzy_, inner_;
    MapObjectPtr current_;
    float distance_ = -1.0f;
};

using NameResultIteratorPtr = vexo::RefCntPtr<NameResultIterator, vexo::MTModel>;
