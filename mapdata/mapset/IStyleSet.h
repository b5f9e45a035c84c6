#pragma once
// What the map set needs of a draw style set: made empty by the factory the map set is
// given, loaded from a style file. The map rendering implements both, so the map data
// keeps no dependency on it; its drawing code casts the sets back to its own class.

#include "framework/core/MTModel.h"
#include "framework/core/RefCntPtr.h"

namespace MapDrawer {

class IStyleSet {
public:
    virtual ~IStyleSet() = default;
    // False when the style file cannot be read; the set then keeps what it held.
    virtual bool Load(const wchar_t* path) = 0;
};

using StyleSetPtr = vexo::RefCntPtr<IStyleSet, vexo::MTModel>;

class IStyleSetFactory {
public:
    virtual ~IStyleSetFactory() = default;
    // A new, empty set; empty when it cannot be made.
    virtual StyleSetPtr CreateStyleSet() = 0;
};

} // namespace MapDrawer
