#pragma once
// The common part of the street sources: the current street result, the ids of the
// segments already given out as parts of earlier streets, and the collector that finds
// the segments of a street. A source reads the candidates of a counted street set, so the
// next search on the module, which replaces the module's set, leaves it usable.

#include "addressindex/IResultSource.h"
#include "addressindex/StreetSegmentCollector.h"
#include "addressindex/StreetSet.h"
#include "addressindex/detail/ModuleRef.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

class StreetIndexModule;

class StreetSource : public IResultSource {
public:
    void GetCurrent(SearchResultPtr& out) override { out = current_; }
    bool HasCurrent() override { return current_.get() != nullptr; }

protected:
    StreetSource(StreetIndexModule* module, std::uint32_t areaId, std::uint8_t mode);

    // The current result becomes the street of the key (object and name index), named
    // as found.
    void BuildByKey(const std::wstring& name, std::uint32_t objectId, std::uint8_t nameIndex);
    // As BuildByKey, with the street's segments collected from the object on; they join
    // the seen ids.
    void BuildCollected(const std::wstring& name, std::uint32_t objectId, std::uint8_t nameIndex,
                        std::uint32_t resultMode);
    void ClearCurrent() { current_ = SearchResultPtr(); }

    ModuleRef module_;
    SearchResultPtr current_;
    std::set<std::uint32_t> seen_;
    StreetSegmentCollector collector_;
    std::uint8_t mode_;
};
