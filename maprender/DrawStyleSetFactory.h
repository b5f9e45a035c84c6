#pragma once
// The style sets the map set makes for its levels: draw style sets of this library.

#include "mapdata/mapset/IStyleSet.h"

class DrawStyleSetFactory : public MapDrawer::IStyleSetFactory {
public:
    MapDrawer::StyleSetPtr CreateStyleSet() override;

    // The one factory of the process; it holds no state.
    static DrawStyleSetFactory& Instance();
};
