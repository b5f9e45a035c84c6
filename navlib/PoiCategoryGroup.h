#pragma once
// A point-of-interest category with its sub-categories in file order.

#include "navlib/AddressSearchResult.h"

#include <vector>

struct PoiCategoryGroup {
    AddressSearchResult category;
    std::vector<AddressSearchResult> subCategories;
};
