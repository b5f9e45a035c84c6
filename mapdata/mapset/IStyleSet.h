#pragma once
// What the map set needs of a draw style set: made empty by the factory the map set is
// given, loaded from a style file. The map rendering implements both, so the map data
// keeps no dependency on it; its drawing code casts the sets back to its own class.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"

#include <cstdint>

namespace MapDrawer {

class IStyleSet {
public:
    virtual ~IStyleSet() = default;
    // False when the style file cannot be read; the set then keeps what it held.
    virtual bool Load(const wchar_t* path) = 0;
    // Objects of the type code are displayed only at scales below this limit (0 for codes
    // the style does not display).
    virtual float ScaleLimitOf(std::uint32_t typeCode) const = 0;
};

using StyleSetPtr = vexo::RefCntPtr<IStyleSet, vexo::MTModel>;

class IStyleSetFactory {
public:
    virtual ~IStyleSetFactory() = default;
    // A new, empty set; empty when it cannot be made.
    virtual StyleSetPtr CreateStyleSet() = 0;
};

} // namespace MapDrawer
