#pragma once
// Style sets for map sets opened in tests that never draw: every
// style file loads, and every type is shown at every scale.

#include "mapdata/mapset/IStyleSet.h"

class AnyStyleSetFactory : public MapDrawer::IStyleSetFactory {
public:
    MapDrawer::StyleSetPtr CreateStyleSet() override;
};
