#pragma once
// How a schematic junction picture is drawn: sizes in pixels, colours as COLORREF values and
// two pictures for the advice items that show a bitmap. The skin style reads the first twelve
// fields of each schematic view; the schematic view drawer keeps one record per picture.

#include "platform/gdi/Gdi.h"

struct SchematicStyle {
    int arrowSize = 0;
    int radius = 0;   // junction arms
    int raRadius = 0; // roundabout ring
    int routeWidth = 0;
    int allWidth = 0; // arms
    int forWidth = 0; // forbidden arms
    int lineBorderWidth = 0;
    COLORREF backgroundColor = 0;
    COLORREF borderColor = 0;
    COLORREF routeColor = 0;
    COLORREF allColor = 0;
    COLORREF forColor = 0;
    HBITMAP firstPicture = nullptr;  // advice items of type 1
    HBITMAP secondPicture = nullptr; // advice items of type 2
};
