/*
 * Turns one search request into a forward walk over street names: the constructor gathers and
 * classifies the candidates once, then each Next pops a name with the equally named candidates
 * behind it into a new result.
 */
#include "addressindex/StreetNameSource.h"

#include "addressindex/NameResultList.h"
#include "addressindex/RectStreetSource.h"
#include "addressindex/StreetIndexModule.h"

#include <new>

StreetNameSource::StreetNameSource(StreetIndexModule* module, const SearchRequest& request,
                                   std::uint32_t cityId)
    : module_(module), postalCodeFilter_(request.postalCode), cityId_(cityId) {
    // The candidates come from the module, so without one the source stays without a current
    // result.
    if (module == nullptr) {
        return;
    }
    streets_ = RectStreetSource::RefreshCandidates(*module, request);
    SearchRequest classifying = request;
    if (request.scope.flags[SearchScope::kFlagNearestFirst] != 0) {
        classes_.ClassifyNearestFirst(classifying, streets_->streets);
    } else {
        classes_.Classify(classifying, streets_->streets, &streets_->prefixes);
    }
    Next();
}

bool StreetNameSource::Next() {
    std::wstring name;
    std::uint32_t id = 0;
    current_ = NameResultPtr();
    if (!classes_.Pop(name, id)) {
        return false;
    }
    NameResultList* result = new (std::nothrow) NameResultList(module_, name, id);
    if (result == nullptr) {
        return false;
    }
    current_ = NameResultPtr(result);
    if (!postalCodeFilter_.empty()) {
        result->SetPostalCodeFilter(postalCodeFilter_);
    }
    if (cityId_ != kNoCity) {
        result->SetAreaId(cityId_);
    }
    // Only neighbours merge: names popped as A, A, B, A give three results, the first with two
    // start ids.
    std::wstring next;
    while (classes_.NextHasSameName(name) && classes_.Pop(next, id)) {
        result->AddStartId(id);
    }
    return true;
}
