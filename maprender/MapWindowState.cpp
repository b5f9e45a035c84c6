#include "maprender/MapWindowState.h"

#include "framework/core/MessageWindowClass.h"

namespace {
struct MapWindowKind {};
using MapWindowClass = MessageWindowClass<MapWindowKind>;
} // namespace

MapWindowState::MapWindowState() {
    WNDCLASSW wndClass{};
    MapWindowClass::Register(wndClass, nullptr);
    paintingEvent = CreateManualResetEvent();
}

MapWindowState::~MapWindowState() {
    paintingEvent = CountedEventHandle();
    delete scrollBarSync;
    scrollBarSync = nullptr;
    delete viewPair;
    viewPair = nullptr;
    messageWindow.destroy();
}

LPCWSTR MapWindowState::ClassName() {
    return MapWindowClass::ClassName();
}
