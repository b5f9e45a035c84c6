#pragma once
// The street index's street-name face: the street names of a city or a postal code, handed
// out as street name results, and street name results made for lists of start segments.

#include "addressindex/INameResultList.h"
#include "addressindex/StreetNameSource.h"

#include <cstdint>
#include <string>
#include <vector>

class IStreetNameSearch {
public:
    virtual ~IStreetNameSearch() = default;
    virtual void FindStreetNamesByPostalCode(StreetNameSourcePtr& out, std::uint32_t country,
                                             const wchar_t* postalCode, const wchar_t* name,
                                             std::uint32_t cityId) = 0;
    virtual void FindStreetNamesInCity(StreetNameSourcePtr& out, std::uint32_t cityId,
                                       const wchar_t* name) = 0;
    // Street name results over the ids (empty when there are none), optionally only the
    // segments of a postal code.
    virtual void MakeStreetNameListFiltered(NameResultPtr& out,
                                            const std::vector<std::uint32_t>& ids,
                                            const std::wstring& name,
                                            const std::wstring& postalCodeFilter,
                                            std::uint32_t areaId) = 0;
    virtual void MakeStreetNameList(NameResultPtr& out, const std::vector<std::uint32_t>& ids,
                                    const wchar_t* name, std::uint32_t areaId) = 0;
};
