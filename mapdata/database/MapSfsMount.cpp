#include "mapdata/database/MapSfsMount.h"

#include <new>

SfsMountPtr& GetMapSfsMount() {
    // Making the mount also sets the container layer up, which therefore outlives it.
    static SfsMountPtr mount = [] {
        auto* made = new (std::nothrow) SfsMount();
        SfsMountPtr counted(made);
        if (made != nullptr && counted.IsEmpty()) {
            delete made;
        }
        return counted;
    }();
    return mount;
}
