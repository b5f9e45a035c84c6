#pragma once
// The street names of a search area: the named objects of the area, classified by how
// their names fit the typed text, handed out as street name results; equally named
// candidates that follow each other become start segments of one result. Results are
// optionally limited to a postal code and bound to a city.

#include "addressindex/CandidateClasses.h"
#include "addressindex/INameResultList.h"
#include "addressindex/StreetSet.h"
#include "addressindex/detail/ModuleRef.h"
#include "framework/core/RefCntPtr.h"
#include "framework/core/STModel.h"
#include "mapdata/address/SearchRequest.h"

#include <cstdint>
#include <memory>
#include <string>

class StreetIndexModule;

class StreetNameSource {
public:
    static constexpr std::uint32_t kNoCity = 0xFFFFFFFFu;

    // Takes the request's postal code as the results' filter; stands on the first result.
    StreetNameSource(StreetIndexModule* module, const SearchRequest& request, std::uint32_t cityId);

    bool Next();
    // The current result with one more reference; empty when there is none.
    void GetCurrent(NameResultPtr& out) { out = current_; }
    bool HasCurrent() const { return current_.get() != nullptr; }

private:
    ModuleRef module_;
    NameResultPtr current_;
    std::wstring postalCodeFilter_;
    std::uint32_t cityId_;
    std::shared_ptr<const StreetSet> streets_;
    CandidateClasses classes_;
};

using StreetNameSourcePtr = vexo::RefCntPtr<StreetNameSource, vexo::STModel>;
