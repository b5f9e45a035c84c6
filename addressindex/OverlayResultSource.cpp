#include "addressindex/OverlayResultSource.h"

#include "addressindex/OverlayStreetResult.h"

#include <new>

namespace {

// A result source read as a stream of names.
class SourceStream : public INameResultStream {
public:
    explicit SourceStream(const ResultSourcePtr& source) : source_(source) {}

    bool IsValid() override { return source_ && source_->HasCurrent(); }
    bool Next() override { return source_ && source_->Next(); }
    std::wstring CurrentName() override {
        SearchResultPtr current;
        if (source_) {
            source_->GetCurrent(current);
        }
        return current ? current->GetName() : std::wstring();
    }

private:
    ResultSourcePtr source_;
};

} // namespace

NameResultStreamPtr OverlayResultSource::StreamOf(const ResultSourcePtr& source) {
    return NameResultStreamPtr(new (std::nothrow) SourceStream(source));
}

OverlayResultSource::OverlayResultSource(const MergedNameResultIteratorPtr& merged,
                                         const ResultSourcePtr& base)
    : merged_(merged), base_(base) {}

bool OverlayResultSource::Next() {
    return !merged_.IsEmpty() && merged_->Next();
}

bool OverlayResultSource::HasCurrent() {
    return !merged_.IsEmpty() && merged_->IsValid();
}

void OverlayResultSource::GetCurrent(SearchResultPtr& out) {
    out = SearchResultPtr();
    if (!HasCurrent()) {
        return;
    }
    if (merged_->BaseFirst()) {
        if (base_) {
            base_->GetCurrent(out);
        }
        return;
    }
    MapObjectPtr overlay;
    merged_->Current(overlay);
    if (!overlay.IsEmpty()) {
        OverlayStreetResult* result = new (std::nothrow) OverlayStreetResult(overlay);
        if (result != nullptr) {
            out = SearchResultPtr(result);
        }
    }
}
