#pragma once
// Helpers of the eGML tests: a capture of the library's reports and an RGB565 screen over
// memory the test owns, both undone when the test ends so that nothing carries over.

#include "extcomp/egml/comps/egml/code/egml.h"
#include "extcomp/egml/comps/egml/code/egml_screen.h"
#include "platform/kernel/Kernel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace egml_test {

// Collects every line eGML writes to the debugger output while it lives.
class ReportCapture {
public:
    ReportCapture() {
        platform::SetDebugOutputSink([this](const wchar_t* text) {
            std::string narrow;
            for (const wchar_t* p = text; *p != L'\0'; ++p)
                narrow.push_back(static_cast<char>(*p));
            lines.push_back(narrow);
        });
    }
    ~ReportCapture() { platform::SetDebugOutputSink(nullptr); }
    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

    // True when some report contains the text.
    bool Contains(const std::string& text) const {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    std::vector<std::string> lines;
};

// Holds one use of the library instance.
class InstanceUse {
public:
    InstanceUse() : instance(eGML_GetInstance()) {}
    ~InstanceUse() {
        if (instance != nullptr)
            eGML_ReleaseInstance();
    }
    InstanceUse(const InstanceUse&) = delete;
    InstanceUse& operator=(const InstanceUse&) = delete;

    eGML_Instance* instance;
};

// The test's pixels and a one-buffer RGB565 screen over them.
class Screen565 {
public:
    Screen565(std::uint32_t width, std::uint32_t height, std::uint16_t fill = 0)
        : pixels(std::size_t{width} * height, fill) {
        void* const buffers[1] = {pixels.data()};
        screen = use.instance->CreateScreenOverBuffers(eGML_FormatRGB565, width, height, 1, buffers,
                                                       true);
    }
    ~Screen565() {
        if (screen != nullptr)
            screen->Release();
    }
    Screen565(const Screen565&) = delete;
    Screen565& operator=(const Screen565&) = delete;

    eGML_Bitmap* Buffer() const { return screen->GetDrawBuffer(); }
    std::uint16_t At(std::uint32_t x, std::uint32_t y) const {
        return pixels[std::size_t{y} * screen->width + x];
    }

    InstanceUse use;
    std::vector<std::uint16_t> pixels;
    eGML_Screen* screen = nullptr;
};

} // namespace egml_test
