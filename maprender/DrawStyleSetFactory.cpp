#include "maprender/DrawStyleSetFactory.h"

#include "maprender/DrawStyleSet.h"

#include <new>

MapDrawer::StyleSetPtr DrawStyleSetFactory::CreateStyleSet() {
    DrawStyleSet* set = new (std::nothrow) DrawStyleSet();
    if (set == nullptr)
        return {};
    MapDrawer::StyleSetPtr counted(set);
    if (counted.IsEmpty())
        delete set;
    return counted;
}

DrawStyleSetFactory& DrawStyleSetFactory::Instance() {
    static DrawStyleSetFactory factory;
    return factory;
}
