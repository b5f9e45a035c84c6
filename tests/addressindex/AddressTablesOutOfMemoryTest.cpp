// The address tables out of memory: a result object that cannot be allocated gives an empty
// result, never an exception. The objects' allocations are made to fail by their size, on
// this thread only, with the global allocation functions of this test program replaced.
#include "addressindex/AddressTables.h"

#include "addressindex/AreaNameRecord.h"
#include "addressindex/AreaPlaceCursor.h"
#include "addressindex/CityNameCursor.h"
#include "addressindex/PostalCodeCursor.h"
#include "mapdata/address/PlaceRecord.h"
#include "tests/support/addressindex/StreetIndexMap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>

namespace {

// The size whose allocations fail on this thread; 0 fails none.
thread_local std::size_t failingSize = 0;
thread_local int failures = 0;

void* Allocate(std::size_t size) {
    if (size != 0 && size == failingSize) {
        ++failures;
        return nullptr;
    }
    return std::malloc(size == 0 ? 1 : size);
}

// Allocations of one size fail while it lives.
class FailingSize {
public:
    explicit FailingSize(std::size_t size) {
        failingSize = size;
        failures = 0;
    }
    ~FailingSize() { failingSize = 0; }
    FailingSize(const FailingSize&) = delete;
    FailingSize& operator=(const FailingSize&) = delete;
};

} // namespace

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

TEST(AddressTablesOutOfMemoryTest, AResultThatCannotBeAllocatedIsEmpty) {
    StreetIndexMap map;
    ASSERT_TRUE(map.Module().Open(map.LevelPath().c_str()));
    StreetIndexModule& module = map.Module();
    struct Case {
        const char* what;
        std::size_t size;
        std::function<bool()> run; // whether a result came
    };
    const Case cases[] = {
        {"country", sizeof(AreaNameRecord),
         [&] {
             AreaNamePtr out;
             module.GetCountry(out, 49, 0);
             return static_cast<bool>(out);
         }},
        {"postal codes", sizeof(PostalCodeCursor),
         [&] {
             PostalCodeCursorPtr out;
             module.FindPostalCodes(out, L"1", 49);
             return static_cast<bool>(out);
         }},
        {"cities", sizeof(CityNameCursor),
         [&] {
             CityCursorPtr out;
             module.SearchCities(out, L"Bram", 49, 0);
             return static_cast<bool>(out);
         }},
        {"cities of a town", sizeof(AreaPlaceCursor),
         [&] {
             CityCursorPtr out;
             module.ListCitiesOfArea(out, map.Map().AreaRefOf("Bramwick"));
             return static_cast<bool>(out);
         }},
        {"cities of a state", sizeof(CityNameCursor),
         [&] {
             CityCursorPtr out;
             module.ListCitiesOfArea(out, map.Map().AreaRefOf("Northshire"));
             return static_cast<bool>(out);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.run()) << "the result without failures";
        bool result = true;
        int failed = 0;
        {
            FailingSize fail(c.size);
            EXPECT_NO_THROW(result = c.run());
            failed = failures;
        }
        EXPECT_GT(failed, 0);
        EXPECT_FALSE(result);
    }
}

} // namespace
