#include "mapdata/overmap/NameResultIterator.h"

#include "mapdata/overmap/OverlayIds.h"
#include "mapdata/overmap/OvermapEngine.h"

NameResultIterator::NameResultIterator(OvermapEngine* engine) : engine_(engine) {}

void NameResultIterator::Fill(const LabelQueue& prefix, const LabelQueue& fuzzy,
                              const LabelQueue& inner) {
    for (const CachedLabel* l : prefix)
        prefix_.push_back(*l);
    for (const CachedLabel* l : fuzzy)
        fuzzy_.push_back(*l);
    for (const CachedLabel* l : inner)
        inner_.push_back(*l);
}

bool NameResultIterator::Start() {
    return NameResultIterator::Next(); // the overlay part alone, also in derived iterators
}

bool NameResultIterator::Next() {
    current_.release();
    distance_ = -1.0f;
    // A label whose overlay was removed meanwhile gives no object and is passed over, also
    // when another overlay has taken its index since.
    while (current_.IsEmpty()) {
        std::deque<CachedLabel>* source = !prefix_.empty()  ? &prefix_
                                          : !fuzzy_.empty() ? &fuzzy_
                                          : !inner_.empty() ? &inner_
                                                            : nullptr;
        if (source == nullptr)
            return false;
        const CachedLabel label = source->front();
        source->pop_front();
        engine_->CreateLabelObject(current_, label);
        distance_ = label.entry.distance;
    }
    return true;
}
