#include "maprender/MapSetDrawer.h"

#include "mapdata/cache/GateSideGuard.h"
#include "maprender/AttributeHighlights.h"
#include "maprender/DrawBackgroundLayer.h"
#include "maprender/DrawStyleSet.h"
#include "maprender/HouseNumberLabels.h"
#include "maprender/InputPending.h"
#include "maprender/MapDrawTarget.h"
#include "maprender/MplErrors.h"
#include "maprender/NullMapDrawCallback.h"
#include "maprender/ObjectPointIterator.h"
#include "maprender/OverlayGeometry.h"
#include "maprender/RenderFilter.h"
#include "maprender/ScreenRectToGeoBounds.h"
#include "maprender/StyleBatcher.h"

namespace {

// Clears the drawing's target on every way out of Draw.
class CurrentTargetScope {
public:
    CurrentTargetScope(MapDrawTarget*& slot, MapDrawTarget& target) : slot_(slot) {
        slot_ = &target;
    }
    ~CurrentTargetScope() { slot_ = nullptr; }
    CurrentTargetScope(const CurrentTargetScope&) = delete;
    CurrentTargetScope& operator=(const CurrentTargetScope&) = delete;

private:
    MapDrawTarget*& slot_;
};

// Datasets whose objects carry attribute words (and so style keys of their own).
bool HasAttributes(MapDataset& dataset) {
    return dataset.HasDatabase();
}

} // namespace

MapSetDrawer::MapSetDrawer(const MapSetPtr& mapSet) : mapSet_(mapSet) {
    renderCache_.SetLevels(&mapSet_->Levels());
}

MapSetDrawer::~MapSetDrawer() {
    renderCache_.Clear();
}

std::uint32_t MapSetDrawer::GroupWord(const MapObjectEntry& entry) {
    const std::uint32_t typeClass = entry.typeCode < 1000 ? 0 : entry.typeCode < 2000 ? 1 : 2;
    return (typeClass << 16) | entry.subType;
}

std::uint32_t MapSetDrawer::DrawObjectByType(const IMapObject& object, MapDrawTarget& target,
                                             std::uint32_t pass, std::uint32_t styleCode) {
    const MapObjectEntry* entry = object.GetEntryRef();
    DrawStyleSet* styles = target.GetStyleSet();
    if (entry == nullptr || styles == nullptr || static_cast<std::int32_t>(entry->attributes) < 0)
        return 0;
    const std::uint16_t code = static_cast<std::uint16_t>(styleCode);
    switch (entry->typeLetter) {
    case 't':
        styles->DrawSymbolObject(target, object);
        return 0;
    case 'l':
    case 'm':
    case 'n':
    case 'o':
        // A line object is two points; one written with more is drawn along all of them
        // rather than along its first segment only.
        if (object.GetPointCount() > 2) {
            ObjectPointIterator points(object);
            return styles->DrawPolylineObject(target, object, points, pass, code) ? 0 : 1;
        }
        return styles->DrawLineObject(target, object, pass, code) ? 0 : 1;
    case 'p': {
        ObjectPointIterator points(object);
        return styles->DrawPolylineObject(target, object, points, pass, code) ? 0 : 1;
    }
    case 'y':
        styles->DrawAreaObject(target, object);
        return 0;
    default:
        return 0;
    }
}

bool MapSetDrawer::OpenMap(const wchar_t* path, std::uint32_t profile) {
    renderCache_.Clear();
    const bool opened = mapSet_->OpenMap(path, profile);
    renderCache_.SetLevels(&mapSet_->Levels());
    return opened;
}

void MapSetDrawer::CloseMap() {
    mapSet_->CloseMap();
    renderCache_.Clear();
    renderCache_.SetLevels(&mapSet_->Levels());
}

bool MapSetDrawer::Draw(MapDrawTarget& target, float scale, IMapDrawCallback* callback) {
    aborted_ = false;
    GateSideGuard side = GateSideGuard::Reader(mapSet_->Gate());
    CurrentTargetScope current(currentTarget_, target);
    return DrawInsideGate(target, scale,
                          callback != nullptr ? *callback : NullMapDrawCallback::Instance());
}

bool MapSetDrawer::DrawInsideGate(MapDrawTarget& target, float scale, IMapDrawCallback& callback) {
    MapLevelList& levels = mapSet_->Levels();
    const MapProjection& projection = target.GetProjection();
    const MapViewParameters& parameters = *target.GetParameters();

    // The style set of the scale; the reference keeps it alive for the whole drawing.
    const MapDrawer::StyleSetPtr levelStyles = levels.GetStyleSet(scale);
    DrawStyleSet* styles = dynamic_cast<DrawStyleSet*>(levelStyles.get());
    if (target.GetStyleSet() != styles)
        target.SetStyleSet(styles);

    const RECT& client = target.GetClientRect();
    RECT view = client;
    OverlayGeometry::InflateScreenRect(view, kViewMargin);
    const std::int32_t horizon = projection.GetHorizonRow();
    if (horizon > 0)
        view.top = horizon + kHorizonMargin;
    if (horizon < 0) {
        view.top = horizon + kHorizonMargin;
        while (view.top < 0)
            view.top += kHorizonMargin;
    }
    if (horizon != 0)
        view.bottom = client.bottom;
    const GeoRect geoView = ScreenRectToGeoBounds(projection, view);

    // The background cells of the rows below the horizon: the rows above it map to points
    // behind the viewer, which would cut the cells' bounds off near the centre.
    const IsoLevelList& background = mapSet_->IsoLevels();
    if (!background.Levels().empty() &&
        DrawBackgroundLayer(background, target.GetDeviceContext(), view, scale, projection))
        target.SetBackgroundPending(0);

    if (!levels.CheckOpen())
        return false;
    const MapLevelPtr level = levels.SelectLevelForScale(scale);
    if (level.IsEmpty() || level->dataset.IsEmpty() || !level->dataset->IsOpen())
        return false;
    MapDataset& dataset = *level->dataset;
    const bool attributes = HasAttributes(dataset);

    target.SetDayMode(level->loadedStyle == 0);
    target.PaintBackground();

    target.SetNameSource(dataset.HasDatabase() ? dataset.GetNameFile() : NameFilePtr());

    const std::uint32_t drawFlags = callback.BeginDraw(target);
    if ((drawFlags & kStopDrawing) != 0)
        return true;

    if (styles != nullptr)
        styles->SetArrows(projection.GetTilt() == 0 && attributes && scale < kArrowScale ? 1 : 0);

    RenderFilter filter;
    filter.scale = scale;
    filter.types = styles != nullptr ? &styles->GetScaleTable() : nullptr;
    filter.projection = &projection;
    filter.visible = geoView;
    renderCache_.SetLevels(&levels);
    renderCache_.Fill(filter, scale);
    target.SetNameSource(renderCache_.Commit());

    std::uint32_t keyWord = 0;
    objectCounter_ = 0;
    std::vector<IMapObjectPtr> deferred;
    auto styleKeyOf = [attributes](const IMapObject& object) {
        return attributes ? object.GetAttributeWord() : object.GetId();
    };

    while (renderCache_.HasCurrent()) {
        IMapObjectPtr object = renderCache_.Current();
        if (object.IsEmpty() || object->GetEntryRef() == nullptr)
            break;
        const std::uint32_t group = GroupWord(*object->GetEntryRef());
        deferred.clear();
        std::uint32_t groupFlags = 0;
        if ((drawFlags & kCallBeginGroup) != 0) {
            groupFlags = callback.BeginGroup(target, group, &keyWord);
            if ((groupFlags & kSkipGroup) != 0) {
                renderCache_.NextGroup();
                continue;
            }
        }
        if (styles != nullptr)
            styles->ResetLineCache();

        for (; !object.IsEmpty(); renderCache_.Next(), object = renderCache_.Current()) {
            const std::uint32_t styleKey = styleKeyOf(*object);
            if ((groupFlags & kFilterObjectTypes) != 0 &&
                (callback.FilterObjectType(target, object->GetTypeCode()) & kSkipObject) != 0)
                continue;
            if ((groupFlags & kFilterObjects) != 0 && (keyWord == 0 || keyWord == styleKey)) {
                MapObjectPtr full;
                dataset.CreateMapObject(full, object->GetId());
                if ((callback.FilterObject(target, full) & kSkipObject) != 0)
                    continue;
            }
            const std::uint32_t styleCode =
                styles != nullptr
                    ? ObjectStyleCode(dataset, *styles, *object, styleKey, scale, parameters)
                    : 0;
            if (DrawObjectByType(*object, target, 0, styleCode) == 1)
                deferred.push_back(object);
            if (StopForInput(parameters))
                return false;
        }

        target.GetBatcher().Flush(target, 0);
        renderCache_.NextGroup();
        if (styles != nullptr)
            styles->ResetLineCache();

        for (const IMapObjectPtr& again : deferred) {
            DrawObjectByType(*again, target, 1, 0);
            if (StopForInput(parameters))
                return false;
        }
        target.GetBatcher().Flush(target, 1);
        if ((groupFlags & kCallEndGroup) != 0)
            callback.EndGroup(target, group);
    }

    DrawAttributeHighlights(dataset, target.GetDeviceContext(), projection, scale, parameters,
                            geoView);
    DrawHouseNumbers(dataset, target.GetDeviceContext(), projection, scale, parameters, geoView);

    if ((drawFlags & kCallBeginGroup) != 0)
        callback.BeginGroup(target, kClosingGroup, &keyWord);
    target.FinishDrawing();
    if ((drawFlags & kCallEndDraw) != 0)
        callback.EndDraw(target);
    return true;
}

bool MapSetDrawer::StopForInput(const MapViewParameters& parameters) {
    if (parameters.noAbortOnInput != 0)
        return false;
    ++objectCounter_;
    if (objectCounter_ % kInputCheckInterval != 0 || !InputPending())
        return false;
    aborted_ = true;
    return true;
}

std::uint32_t MapSetDrawer::ObjectStyleCode(MapDataset& dataset, const DrawStyleSet& styles,
                                            const IMapObject& object, std::uint32_t styleKey,
                                            float scale, const MapViewParameters& parameters) {
    if (parameters.perObjectStyles == 0 || !styles.UsesObjectStyle(object.GetTypeCode(), scale))
        return 0;
    std::uint32_t code = 0;
    // The datasets read here keep no style code table, so a key is a style code only
    // when it is small enough to be one itself.
    if (!HasAttributes(dataset) && styleKey <= kLargestDirectStyleKey)
        code = styleKey;
    if (code == 0)
        MplError::Report(MplError::NoObjectStyle, ErrorSeverity::Warning);
    return code;
}

MapDatasetPtr MapSetDrawer::FirstDataset() {
    const MapLevelPtr first = mapSet_->Levels().First();
    return first.IsEmpty() ? MapDatasetPtr() : first->dataset;
}

MapObjectPtr MapSetDrawer::FindNearestObject(const GeoRectF& rect, float scale,
                                             std::uint32_t highestType) {
    return mapSet_->FindNearestObject(rect, scale, highestType);
}

MapDatasetPtr MapSetDrawer::GetRetrievalEngine(float scale, float* resolution) {
    return mapSet_->GetRetrievalEngine(scale, resolution);
}

const wchar_t* MapSetDrawer::GetStyleName(float scale, bool night) {
    return mapSet_->GetStyleName(scale, night);
}

bool MapSetDrawer::SetNightMode(float scale, bool night) {
    return mapSet_->SetNightMode(scale, night);
}

std::int32_t MapSetDrawer::SetOverlayPolyline(const std::vector<GeoPoint>& points,
                                              std::uint32_t styleId) {
    GateSideGuard side = GateSideGuard::Reader(mapSet_->Gate());
    if (currentTarget_ == nullptr)
        return 0;
    return currentTarget_->DrawPolyline(points, styleId) ? 1 : 0;
}

std::int32_t MapSetDrawer::DrawOverlayObjects(const std::uint32_t* ids, std::uint32_t count,
                                              std::uint32_t styleCode, std::uint32_t flag) {
    return DrawObjectShapes(currentTarget_, ids, count, styleCode, flag);
}

std::int32_t MapSetDrawer::DrawObjectShapes(MapDrawTarget* target, const std::uint32_t* ids,
                                            std::uint32_t count, std::uint32_t styleCode,
                                            std::uint32_t flag) {
    GateSideGuard side = GateSideGuard::Reader(mapSet_->Gate());
    if (target == nullptr || count == 0 || ids == nullptr)
        return 0;
    const MapDatasetPtr dataset = FirstDataset();
    if (dataset.IsEmpty() || !dataset->IsOpen())
        return 0;
    std::int32_t result = 0;
    std::vector<GeoPoint> points;
    for (std::uint32_t i = 0; i < count; ++i) {
        const IMapObjectPtr object = dataset->GetMapObject(ids[i]);
        if (object.IsEmpty())
            continue;
        points.clear();
        for (std::int16_t p = 0; p < object->GetPointCount(); ++p)
            points.push_back(*object->GetPointRef(static_cast<std::uint32_t>(p)));
        if (!points.empty())
            result |= target->DrawShape(points, styleCode, flag) ? 1 : 0;
    }
    return result;
}

bool MapSetDrawer::GetMapBounds(GeoRectF& bounds) {
    GateSideGuard side = GateSideGuard::Reader(mapSet_->Gate());
    const MapDatasetPtr dataset = FirstDataset();
    if (dataset.IsEmpty() || !dataset->IsOpen())
        return false;
    dataset->GetBounds(bounds);
    return true;
}

bool MapSetDrawer::GetMapObject(std::uint32_t id, OverlayDrawObject& out) {
    GateSideGuard side = GateSideGuard::Reader(mapSet_->Gate());
    const MapDatasetPtr dataset = FirstDataset();
    if (dataset.IsEmpty() || !dataset->IsOpen())
        return false;
    MapObjectPtr object;
    dataset->CreateMapObject(object, id);
    if (object.IsEmpty())
        return false;
    object->GetBounds(out.bounds);
    out.points.clear();
    object->GetPoints(out.points);
    out.typeClass = object->GetTypeClass();
    out.attributeWord = dataset->GetObjectEntry(id).attributes;
    return true;
}
