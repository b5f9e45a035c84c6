#pragma once
// The global points of interest whose names fit the typed text, over every record of
// "GlobalPois.fsr" (of one country, or of all for country 0): gathered into the module's
// street set unless it holds that country's already, sorted, classified (prefix, spelling
// variants, inner matches as the name-match mode allows) and handed out as street results.

#include "addressindex/CandidateClasses.h"
#include "addressindex/IResultSource.h"
#include "addressindex/StreetSet.h"
#include "addressindex/detail/ModuleRef.h"
#include "mapdata/address/SearchRequest.h"
#include "mapdata/index/RecordIterator.h"

#include <cstdint>
#include <memory>

class StreetIndexModule;

class PoiNameSource : public IResultSource {
public:
    // Stands on the first result.
    PoiNameSource(StreetIndexModule* module, const RecordIterator& first,
                  const SearchRequest& request, std::uint16_t country);

    bool Next() override;
    void GetCurrent(SearchResultPtr& out) override { out = current_; }
    bool HasCurrent() override { return current_.get() != nullptr; }

    // Gathers the points of interest of the country into the module's street set unless
    // it holds them already; the set the candidates are in.
    static std::shared_ptr<const StreetSet> RefreshCandidates(StreetIndexModule& module,
                                                              const RecordIterator& first,
                                                              const SearchRequest& request,
                                                              std::uint16_t country);

private:
    ModuleRef module_;
    SearchResultPtr current_;
    std::shared_ptr<const StreetSet> streets_;
    CandidateClasses classes_;
};
