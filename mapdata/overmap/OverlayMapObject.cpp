#include "mapdata/overmap/OverlayMapObject.h"

#include "mapdata/overmap/OverlayIds.h"
#include "mapdata/overmap/OvermapEngine.h"

#include <algorithm>
#include <list>
#include <vector>

OverlayMapObject::OverlayMapObject(const MapObjectPtr& inner, OvermapEngine* engine,
                                   std::uint32_t index, const MapSetPtr& overlay)
    : MapObject(inner->Record(), DatasetLinkPtr(), OverlayIds::Tag(inner->GetId(), index)),
      inner_(inner), overlay_(overlay), engine_(engine), index_(index),
      id_(OverlayIds::Tag(inner->GetId(), index)) {}

std::uint32_t OverlayMapObject::GetId() {
    return id_;
}
std::uint8_t OverlayMapObject::GetSubType() {
    return inner_->GetSubType();
}
std::uint32_t OverlayMapObject::GetTypeClass() {
    return inner_->GetTypeClass();
}
const wchar_t* OverlayMapObject::GetName() {
    return inner_->GetName();
}
void OverlayMapObject::GetBounds(GeoRectF& out) {
    inner_->GetBounds(out);
}
std::int16_t OverlayMapObject::GetPointCount() {
    return inner_->GetPointCount();
}
void OverlayMapObject::GetPoint(GeoPointF& out, std::uint32_t i) {
    inner_->GetPoint(out, i);
}
std::uint16_t OverlayMapObject::GetTypeCode() {
    return inner_->GetTypeCode();
}

std::uint32_t OverlayMapObject::BaseObject() {
    if (inner_->GetPointCount() < 1)
        return OverlayIds::kNone;
    GeoPointF p{0.0f, 0.0f};
    inner_->GetPoint(p, 0);
    return engine_->BaseObjectAt(p);
}

std::uint32_t OverlayMapObject::GetAreaReference() {
    if (!areaLooked_) {
        areaLooked_ = true;
        const std::uint32_t base = BaseObject();
        const MapDatasetPtr dataset = engine_->HookedDataset();
        areaReference_ = base == OverlayIds::kNone || dataset.IsEmpty()
                             ? OverlayIds::kNone
                             : dataset->GetAreaReference(base);
    }
    return areaReference_;
}

void OverlayMapObject::GetAreas(std::list<std::uint32_t>& out, std::uint32_t level) {
    out.clear();
    const std::uint32_t area = GetAreaReference();
    if (level == 0xFFFFFFFF) {
        out.push_back(area);
    } else if (area != OverlayIds::kNone) {
        const MapDatasetPtr dataset = engine_->HookedDataset();
        if (!dataset.IsEmpty())
            dataset->ListAreas(out, area, static_cast<std::int32_t>(level));
    }
    out.sort();
    out.unique();
}

const wchar_t* OverlayMapObject::GetPostalCode() {
    if (!postalLooked_) {
        postalLooked_ = true;
        const std::uint32_t base = BaseObject();
        const MapDatasetPtr dataset = engine_->HookedDataset();
        MapDataset::PostalCodeBuffer code{};
        if (base != OverlayIds::kNone && !dataset.IsEmpty() && dataset->GetPostalCode(base, code))
            postalCode_ = code;
    }
    return postalCode_.c_str();
}

std::uint16_t OverlayMapObject::GetCountryCode() {
    const std::uint32_t base = BaseObject();
    const MapDatasetPtr dataset = engine_->HookedDataset();
    return base == OverlayIds::kNone || dataset.IsEmpty() ? 0 : dataset->GetCountryCode(base);
}

std::uint16_t OverlayMapObject::GetAreaNumber() {
    const std::uint32_t base = BaseObject();
    const MapDatasetPtr dataset = engine_->HookedDataset();
    return base == OverlayIds::kNone || dataset.IsEmpty() ? 0 : dataset->GetAreaNumber(base);
}

bool OverlayMapObject::GetNameComponents(std::list<std::wstring>& out) {
    return inner_->GetNameComponents(out);
}
bool OverlayMapObject::GetAlternativeNames(std::list<std::wstring>&) {
    return false;
}
bool OverlayMapObject::GetMarkedNameTokens(std::list<std::wstring>&) {
    return false;
}
void OverlayMapObject::GetAttributes(ObjectAttributes& out) {
    out = ObjectAttributes();
}
bool OverlayMapObject::GetSignposts(std::list<SignpostEntry>&) {
    return false;
}
bool OverlayMapObject::GetEntryPoints(std::list<EntryPoint>&) {
    return false;
}
bool OverlayMapObject::GetPoints(std::vector<GeoPointF>& out) {
    return inner_->GetPoints(out);
}
double OverlayMapObject::GetLength() {
    return inner_->GetLength();
}
bool OverlayMapObject::IsJunctionOfGroup1(const std::uint32_t&) {
    return false;
}
bool OverlayMapObject::IsJunctionOfGroup2(const std::uint32_t&) {
    return false;
}
bool OverlayMapObject::IsJunctionOfGroup3(const std::uint32_t&) {
    return false;
}
bool OverlayMapObject::GetHouseNumberInfo(HouseNumberInfo&) {
    return false;
}
void OverlayMapObject::GetAdasRecord(AdasRecordPtr& out) {
    out.release();
}
bool OverlayMapObject::GetAreaNames(std::uint32_t level, std::list<std::wstring>& out) {
    return inner_->GetAreaNames(level, out);
}
void OverlayMapObject::GetDescription(DescriptionTextPtr& out) {
    inner_->GetDescription(out);
}

std::uint16_t OverlayMapObject::GetNameValue() {
    const MapDatasetPtr dataset = !overlay_.IsEmpty() ? overlay_->GetRetrievalEngine(0.0f, nullptr)
                                                      : engine_->OverlayDataset(index_);
    if (dataset.IsEmpty())
        return 0;
    const MapObjectEntry entry = dataset->GetObjectEntry(OverlayIds::Untag(id_));
    std::list<NameToken> tokens;
    if (entry.nameRef == MapObjectEntry::kNoName ||
        !dataset->GetNameTokens(entry.nameRef, tokens, false, false) || tokens.empty())
        return 0;
    return tokens.front().value;
}
