#pragma once
// An address search manager for the search popups' tests: every search of a text has as
// many results as the test's function says, named after the text ("abc 1", "abc 2", ...);
// nearby points of interest "P1", "P2", ... as many as lie within the radius. Each fetch
// can be watched (the hook runs on the fetching thread). Everything is under its own lock.

#include "navlib/AdressSearchImpl.h"
#include "navlib/NavLibCore.h"
#include "tests/support/navlib/RecordingNavLibCore.h"

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace test_support {

class FakeAddressSearch : public AdressSearchImpl {
public:
    FakeAddressSearch() : AdressSearchImpl(nullptr) {}

    bool findCitiesByName(const std::wstring& name) override { return Start(name); }
    bool findCitiesByPostalCode(const std::wstring& text) override { return Start(text); }
    bool nextCity(AddressRecord& record) override { return Next(record); }
    bool findStreetsInCity(const std::wstring& name, std::int32_t city) override {
        streetCity = city;
        return Start(name);
    }
    bool nextStreet(AddressRecord& record) override { return Next(record); }
    bool findPOIsInCountry(const std::wstring& name, const AddressSearchResult&) override {
        return Start(name);
    }
    bool findPOIsNear(const std::wstring& name, float, float, std::int32_t radius,
                      const AddressSearchResult&) override;
    bool nextPOI(AddressRecord& record) override { return Next(record); }
    void endSearch() override;

    // The number of results of a text (3 unless set).
    std::function<int(const std::wstring&)> countOf;
    // The number of nearby points within a radius (0 unless set).
    std::function<int(int)> poisWithin;
    // Called after each result fetched, with the search's text and the result's number.
    std::function<void(const std::wstring&, int)> onFetch;
    // The city of the last street search (set on the searching thread, read after it).
    std::atomic<std::int32_t> streetCity = -2;

    std::vector<std::wstring> Searches();
    // Results fetched of the text so far.
    int FetchesOf(const std::wstring& text);
    // The text of the last search whose results have all been fetched.
    std::wstring Exhausted();
    std::vector<int> Radii();
    int EndSearches();

private:
    bool Start(const std::wstring& text);
    bool Next(AddressRecord& record);

    std::mutex lock_;
    std::vector<std::wstring> searches_;
    std::map<std::wstring, int> fetches_;
    std::wstring current_;
    int total_ = 0;
    int position_ = 0;
    bool nearby_ = false;
    std::wstring exhausted_;
    std::vector<int> radii_;
    int endSearches_ = 0;
};

// A facade that hands out the fake manager.
class SearchNavLibCore : public RecordingNavLibCore {
public:
    static vexo::RefCntPtr<AdressSearchImpl, vexo::MTModel>& Manager();
    vexo::IntfPtr<AdressSearchImpl>& getAdressSearch(vexo::IntfPtr<AdressSearchImpl>& out,
                                                     bool create) override;
    static void Make(NavLibCorePtr& out, const std::uint32_t* budgetKB);
};

} // namespace test_support
