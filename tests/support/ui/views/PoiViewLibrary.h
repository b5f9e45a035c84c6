#pragma once
// What the point-of-interest view tests run on: targets without a map that know a table of
// points (name, kind, city), an address search manager with the category tables a test
// gives, a GPS manager whose reports the test fires, a facade handing them out, and a
// recording stand-in for the views' popups that answers as the test says.

#include "navlib/AdressSearchImpl.h"
#include "navlib/GPSManagerImpl.h"
#include "navlib/TargetImpl.h"
#include "tests/support/navlib/RecordingNavLibCore.h"
#include "ui/views/CPOIPickView.h"
#include "ui/views/IPoiViewDialogs.h"

#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace test_support {

struct PoiEntry {
    std::wstring name;
    std::int32_t typeCode;
    std::uint32_t city;
};

// A destination of ids only: country, federal state, city (with its area), point of
// interest and coordinates, as the views set and read them.
class PoiTarget : public TargetImpl {
public:
    PoiTarget() : TargetImpl(nullptr) {}
    // The points the targets know, by id; and the area of each city (none: no area).
    static std::map<std::uint32_t, PoiEntry>& Pois() {
        static std::map<std::uint32_t, PoiEntry> pois;
        return pois;
    }
    static std::map<std::uint32_t, std::uint32_t>& CityAreas() {
        static std::map<std::uint32_t, std::uint32_t> areas;
        return areas;
    }

    void clear() override { f = Fields(); }
    void setCountry(std::uint32_t id) override {
        clear();
        f.country = id;
    }
    void setFederalState(std::uint32_t id) override { f.state = id; }
    std::uint32_t getFederalStateId() override { return f.state; }
    void setCity(std::uint32_t id, const std::wstring& postalCode) override {
        f.city = id;
        f.postalCode = id == kNone ? std::wstring() : postalCode;
        f.poi = kNone;
        f.x = f.y = 0.0f;
    }
    void setIndexObject(std::uint32_t id) override {
        f.poi = Pois().count(id) != 0 ? id : kNone;
        f.x = f.y = 0.0f;
        if (f.poi != kNone && f.city == kNone)
            f.city = Pois()[id].city;
    }
    void setCoordinates(const GeoPointF& point) override {
        f.x = point.x;
        f.y = point.y;
    }
    std::uint32_t getCountryId() override { return f.country; }
    std::uint32_t getCityId() override { return f.city; }
    std::uint32_t getCityAreaId() override {
        auto area = CityAreas().find(f.city);
        return area != CityAreas().end() ? area->second : kNone;
    }
    std::wstring getCityPostalCode(bool) override { return f.postalCode; }
    bool hasCity() override { return f.city != kNone; }
    bool hasIndexObject() override { return f.poi != kNone; }
    std::uint32_t getIndexObjectId() override { return f.poi; }
    std::int32_t getIndexObjectType() override {
        return f.poi != kNone ? Pois()[f.poi].typeCode : -1;
    }
    std::wstring getIndexObjectName() override {
        return f.poi != kNone ? Pois()[f.poi].name : std::wstring();
    }
    bool hasCoordinates() override { return f.x != 0.0f && f.y != 0.0f; }
    bool getCoordinates(GeoPointF& out) override {
        out = GeoPointF{f.x, f.y};
        return hasCoordinates();
    }
    bool getPosition(GeoPointF& out) override { return getCoordinates(out); }
    TargetHandle clone() override {
        auto* copy = new PoiTarget;
        copy->f = f;
        return TargetHandle(TargetPtr(copy));
    }
    static TargetHandle Make() { return TargetHandle(TargetPtr(new PoiTarget)); }

private:
    struct Fields {
        std::uint32_t country = 0;
        std::uint32_t state = 0;
        std::uint32_t city = kNone;
        std::wstring postalCode;
        std::uint32_t poi = kNone;
        float x = 0.0f;
        float y = 0.0f;
    };
    Fields f;
};

// The category tables: every category with its sub-categories, those of each area (an
// area not listed has none), and the country-wide ones. Records the areas asked for.
class PoiSearch : public AdressSearchImpl {
public:
    PoiSearch() : AdressSearchImpl(nullptr) {}
    bool getPOICategories(std::vector<PoiCategoryGroup>& out, std::int32_t areaId) override {
        std::lock_guard<std::mutex> guard(lock);
        areasAsked.push_back(areaId);
        if (areaId == -1)
            out = all;
        else
            out = byArea[areaId];
        return !out.empty();
    }
    bool getNationalPOICategories(std::vector<AddressSearchResult>& out) override {
        std::lock_guard<std::mutex> guard(lock);
        out = national;
        return !out.empty();
    }

    std::mutex lock;
    std::vector<PoiCategoryGroup> all;
    std::map<std::int32_t, std::vector<PoiCategoryGroup>> byArea;
    std::vector<AddressSearchResult> national;
    std::vector<std::int32_t> areasAsked;
};

// A category of type codes with a picture of its name.
inline AddressSearchResult Category(const std::wstring& name, std::set<std::int32_t> codes) {
    AddressSearchResult category;
    category.name = name;
    category.bitmapName = name + L".bmp";
    category.typeCodes = std::move(codes);
    return category;
}

// A GPS manager whose status is what the test reports last; a report fires the status
// event on the reporting thread, as the real manager fires it on its own.
class ReportingGps : public GPSManagerImpl {
public:
    ReportingGps() : GPSManagerImpl(L"") {}
    void getGPSInfo(GPSInfo& out) override {
        std::lock_guard<std::mutex> guard(lock_);
        out = info_;
    }
    bool hasValidFix() override {
        std::lock_guard<std::mutex> guard(lock_);
        return info_.status == GPSInfo::kValidFix;
    }
    void Report(const GPSInfo& info) {
        {
            std::lock_guard<std::mutex> guard(lock_);
            info_ = info;
        }
        statusEvent.emit(&info);
    }
    static GPSInfo Fix(std::int32_t status, float longitude = 0.0f, float latitude = 0.0f,
                       std::int32_t country = 0) {
        GPSInfo info;
        info.status = status;
        info.longitude = longitude;
        info.latitude = latitude;
        info.countryId = country;
        return info;
    }

private:
    std::mutex lock_;
    GPSInfo info_;
};

// The facade of the tests: the search and GPS managers of the test and a new PoiTarget
// for every target it makes.
class PoiCore : public RecordingNavLibCore {
public:
    static vexo::RefCntPtr<AdressSearchImpl, vexo::MTModel>& Search() {
        static vexo::RefCntPtr<AdressSearchImpl, vexo::MTModel> search;
        return search;
    }
    static vexo::RefCntPtr<ReportingGps, vexo::MTModel>& Gps() {
        static vexo::RefCntPtr<ReportingGps, vexo::MTModel> gps;
        return gps;
    }
    static bool& StreetIndex() {
        static bool flag = false;
        return flag;
    }
    static void Make(NavLibCorePtr& out, const std::uint32_t*) { out = NavLibCorePtr(new PoiCore); }

    vexo::IntfPtr<AdressSearchImpl>& getAdressSearch(vexo::IntfPtr<AdressSearchImpl>& out,
                                                     bool) override {
        out = Search() ? vexo::IntfPtr<AdressSearchImpl>(Search())
                       : vexo::IntfPtr<AdressSearchImpl>();
        return out;
    }
    vexo::IntfPtr<GPSManagerImpl>& getGPSManager(vexo::IntfPtr<GPSManagerImpl>& out,
                                                 bool) override {
        out = Gps() ? vexo::IntfPtr<GPSManagerImpl>(Gps()) : vexo::IntfPtr<GPSManagerImpl>();
        return out;
    }
    vexo::IntfPtr<TargetImpl>& TargetFactory(vexo::IntfPtr<TargetImpl>& out) override {
        out = PoiTarget::Make();
        return out;
    }
    bool hasStreetIndexFlag() override { return StreetIndex(); }
};

// For the life of a test: a new search and GPS manager for the facades it makes, and no
// points, city areas or street index left behind.
class PoiLibraryScope {
public:
    PoiLibraryScope() : search_(new PoiSearch) {
        PoiCore::Search() = vexo::RefCntPtr<AdressSearchImpl, vexo::MTModel>(search_);
        PoiCore::Gps() = vexo::RefCntPtr<ReportingGps, vexo::MTModel>(new ReportingGps);
    }
    ~PoiLibraryScope() {
        PoiCore::Search() = vexo::RefCntPtr<AdressSearchImpl, vexo::MTModel>();
        PoiCore::Gps() = vexo::RefCntPtr<ReportingGps, vexo::MTModel>();
        PoiCore::StreetIndex() = false;
        PoiTarget::Pois().clear();
        PoiTarget::CityAreas().clear();
    }
    PoiLibraryScope(const PoiLibraryScope&) = delete;
    PoiLibraryScope& operator=(const PoiLibraryScope&) = delete;
    PoiSearch& Search() { return *search_; }
    ReportingGps& Gps() { return *PoiCore::Gps(); }

private:
    PoiSearch* search_; // held by the facades' pointer
};

// The popups of the views: each call is written down, and answered by the next answer the
// test queued (none queued: nothing chosen). A list answer is the index of the entry to
// choose, -1 for none; a search answer is the entry to hand back, null for none.
class RecordingPoiDialogs : public IPoiViewDialogs {
public:
    RecordingPoiDialogs() { IPoiViewDialogs::Set(this); }
    ~RecordingPoiDialogs() override { IPoiViewDialogs::Set(nullptr); }
    RecordingPoiDialogs(const RecordingPoiDialogs&) = delete;
    RecordingPoiDialogs& operator=(const RecordingPoiDialogs&) = delete;

    struct ListCall {
        std::wstring title;
        std::vector<std::wstring> texts;
        std::vector<std::wstring> pictures;
        int scrollTo;
    };
    struct SearchCall {
        int mode;
        std::wstring category;
        float longitude;
        float latitude;
        std::uint32_t targetCity;
    };

    PopupListItemPtr ChooseFromList(CWnd*, const std::wstring& title,
                                    const std::vector<PopupListItemPtr>& entries,
                                    int scrollTo) override {
        ListCall call{title, {}, {}, scrollTo};
        for (const PopupListItemPtr& entry : entries) {
            call.texts.push_back(entry->m_text);
            call.pictures.push_back(entry->m_picture);
        }
        lists.push_back(call);
        order.push_back("list");
        const int index = listAnswers.empty() ? -1 : listAnswers.front();
        if (!listAnswers.empty())
            listAnswers.pop_front();
        if (index < 0 || static_cast<std::size_t>(index) >= entries.size())
            return PopupListItemPtr();
        return entries[static_cast<std::size_t>(index)];
    }
    PopupListItemPtr SearchFor(CWnd*, TargetImpl* target, const Search& search) override {
        searches.push_back(SearchCall{search.mode, search.category.name, search.longitude,
                                      search.latitude,
                                      target != nullptr ? target->getCityId() : TargetImpl::kNone});
        order.push_back("search " + std::to_string(search.mode));
        PopupListItemPtr answer;
        if (!searchAnswers.empty()) {
            answer = searchAnswers.front();
            searchAnswers.pop_front();
        }
        return answer;
    }

    // An entry of a search answer.
    static PopupListItemPtr Entry(std::int32_t value, const std::wstring& valueText = L"") {
        PopupListItemPtr entry(new PopupListItem(L"chosen"));
        entry->m_value1 = value;
        entry->m_valueText = valueText;
        return entry;
    }

    std::deque<int> listAnswers;
    std::deque<PopupListItemPtr> searchAnswers;
    std::vector<ListCall> lists;
    std::vector<SearchCall> searches;
    std::vector<std::string> order;
};

// Whether "btnShowMap", "btnSave" and "btnStartNavi" are enabled, in this order.
inline std::vector<bool> ActionsEnabled(CPOIPickView& view) {
    return {view.ShowMapButton().IsWindowEnabled(), view.SaveButton().IsWindowEnabled(),
            view.StartNaviButton().IsWindowEnabled()};
}
inline const std::vector<bool> kAllEnabled{true, true, true};
inline const std::vector<bool> kNoneEnabled{false, false, false};

} // namespace test_support
