#include "mapdata/overmap/MergedNameResultIterator.h"

#include "mapdata/index/CollatedCompare.h"

#include <string>

MergedNameResultIterator::MergedNameResultIterator(OvermapEngine* engine,
                                                   const NameResultStreamPtr& base)
    : NameResultIterator(engine), base_(base) {}

bool MergedNameResultIterator::Start() {
    NameResultIterator::Start();
    return IsValid();
}

bool MergedNameResultIterator::BaseValid() const {
    return !base_.IsEmpty() && base_->IsValid();
}

bool MergedNameResultIterator::BaseFirst() const {
    if (!BaseValid())
        return false;
    if (!NameResultIterator::IsValid())
        return true;
    MapObjectPtr overlay;
    Current(overlay);
    const wchar_t* overlayName = overlay->GetName();
    const std::wstring baseName = base_->CurrentName();
    return CollatedCompare(overlayName != nullptr ? overlayName : L"", baseName.c_str()) > 0;
}

bool MergedNameResultIterator::Next() {
    if (BaseFirst())
        base_->Next();
    else
        NameResultIterator::Next();
    return IsValid();
}

bool MergedNameResultIterator::IsValid() const {
    return BaseValid() || NameResultIterator::IsValid();
}
