#pragma once
// Dialog templates: a module's dialogs kept as text, one line a dialog or control, sizes in
// dialog units (a quarter of the average character width across, an eighth of the
// character height down; the font of the device's dialogs gives 6 by 13 pixels):
//
//     dialog <id> <width> <height> "<caption>"
//     control <id> <class> <x> <y> <width> <height> <style> "<text>"
//
// A control line belongs to the dialog above it; its style is a number (0x.. for hex) of
// the control's WS_* and class style bits, WS_CHILD implied. Empty lines and lines
// starting with "#" are skipped; in texts, \" and \\ stand for " and \.

#include "platform/WinTypes.h"
#include "platform/gdi/Gdi.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct DialogItemTemplate {
    UINT id = 0;
    std::wstring className;
    RECT rect{}; // dialog units
    DWORD style = 0;
    std::wstring text;
};

struct DialogTemplate {
    UINT id = 0;
    int width = 0; // dialog units
    int height = 0;
    std::wstring caption;
    std::vector<DialogItemTemplate> items;
};

// Dialog units of the device's dialog font: pixels = units * base / 4 across, / 8 down.
constexpr int kDialogBaseUnitX = 6;
constexpr int kDialogBaseUnitY = 13;
RECT DialogUnitsToPixels(const RECT& units);

// Replaces the module's dialog templates by those of the text; false (and the templates
// left as they were) when a line cannot be read.
bool SetDialogTemplates(HINSTANCE module, const std::string& text);
bool LoadDialogTemplateFile(HINSTANCE module, const std::string& hostPath);
void RemoveDialogTemplates(HINSTANCE module);
std::optional<DialogTemplate> FindDialogTemplate(HINSTANCE module, UINT id);

} // namespace platform
