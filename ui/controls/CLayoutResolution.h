#pragma once
// Design units of the layout files turned into pixels of the screen at hand. One
// process-wide object: the application initialises it at start-up and after a rotation;
// every control scales the geometry it reads through it.

#include "platform/gdi/Gdi.h"

#include <string>

class CLayoutResolution {
public:
    CLayoutResolution() = default;
    virtual ~CLayoutResolution() = default;

    static CLayoutResolution& Instance();

    // Measures the screen and reads the design size from the resolution file of the
    // layout folder ("LayoutLandscape\" on a landscape screen when it exists, else
    // "Layout\"). A missing file or key, or a size of 0, gives 240 x 320.
    void Init(const std::wstring& fileName);

    // value x factor, positive halves rounded up, negative values truncated toward zero.
    static int ScaleValue(int value, float factor);
    int ScaleX(int value) const { return ScaleValue(value, xFactor_); }
    int ScaleY(int value) const { return ScaleValue(value, yFactor_); }
    void ScalePoint(POINT& point) const;
    void ScaleSize(SIZE& size) const;
    // Each edge on its own.
    void ScaleRect(RECT& rect) const;

    int GetScreenWidth() const { return screenWidth_; }
    int GetScreenHeight() const { return screenHeight_; }
    float GetScaleX() const { return xFactor_; }
    float GetScaleY() const { return yFactor_; }
    bool IsLandscape() const { return screenWidth_ > screenHeight_; }
    bool IsSquare() const { return screenWidth_ == screenHeight_; }

    static constexpr int kDefaultDesignWidth = 240;
    static constexpr int kDefaultDesignHeight = 320;

private:
    int designWidth_ = kDefaultDesignWidth;
    int designHeight_ = kDefaultDesignHeight;
    int screenWidth_ = 240;
    int screenHeight_ = 320;
    float xFactor_ = 1.0f;
    float yFactor_ = 1.0f;
    float fontFactor_ = 1.0f; // kept as the device kept it; fonts scale through the skin
};

// The running program's folder, ending with "\".
std::wstring GetExecutableFolder();
// The layout folder for the current screen, ending with "\".
std::wstring GetLayoutFolder();
// The folder of the user's configuration files (string resource 65008: "-" is the
// program's folder), ending with "\". A folder that does not exist is reported in a
// message box and returned all the same.
std::wstring GetUserConfigFolder();
