#pragma once
// A skin for the on-screen keyboards: the style file, its keyboard layout file and, for
// every arrangement of the ABC and the T9 keyboard under their default bitmap names (the
// T9 numbers pads under names of their own), a normal and a pressed keyboard picture with
// keys of one size. While it exists its style
// is the keyboards' and the buttons' skin style.

#include "tests/support/ui/controls/TestSkin.h"
#include "tools/writers/DeviceFiles.h"
#include "tools/writers/framework/IniTextWriter.h"
#include "ui/controls/CSkinStyle.h"

#include <string>

namespace test_support {

class KeyboardSkin {
public:
    static constexpr const wchar_t* kSkins = L"\\Storage Card\\Skins";
    static constexpr const wchar_t* kName = L"Keys";

    KeyboardSkin();
    ~KeyboardSkin();
    KeyboardSkin(const KeyboardSkin&) = delete;
    KeyboardSkin& operator=(const KeyboardSkin&) = delete;

    // Before Write: the style file and the keyboard layout file ("keyboardlayout.ini").
    TestSkin& Skin() { return skin_; }
    IniTextWriter& Layout() { return layout_; }
    // Writes the files, the pictures (laid out as the layout file makes the keyboards lay
    // out their keys) and loads the style.
    void Write(const DeviceFiles& root, int keyWidth, int keyHeight);

    CSkinStyle& Style() { return style_; }
    std::wstring LayoutPath() const { return skin_.Folder() + L"\\keyboardlayout.ini"; }

private:
    TestSkin skin_;
    IniTextWriter layout_;
    CSkinStyle style_;
};

} // namespace test_support
