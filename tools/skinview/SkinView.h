#pragma once
// A layout's controls drawn with a skin, the way the screens show them: every section of
// the layout file that gives a size (cx) is a skinned button, drawn at its place in each of
// the four states, one panel per state side by side (normal, focused, pressed, disabled).
// A section's "text" key is the button's text (default: the section's name), its "kind" key
// the kind of control: "button" (the default), "static" (a skinned text), "picture" (a map
// picture's background and border), or the title bars' "battery", "gps" and "tmc" status
// controls, which show their statuses 0, 1 and 2 in the first three panels and 0 in the
// fourth. A section with a "keyboard" key (ABC or T9) is an on-screen keyboard instead,
// drawn at (x, y) with its top-left key held down in the pressed panel.

#include <cstdint>
#include <string>
#include <vector>

class SkinView {
public:
    // Device paths. The screen size decides the layout's scale.
    bool Render(const std::wstring& skinsFolder, const std::wstring& skin,
                const std::wstring& layoutFile, int screenWidth, int screenHeight,
                std::string& error);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // RGB565 of the picture.
    std::uint16_t Pixel(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                       static_cast<std::size_t>(x)];
    }
    // The names of the controls drawn, in the file's order.
    const std::vector<std::wstring>& Controls() const { return controls_; }
    bool WritePng(const std::string& path, std::string& error) const;

    static constexpr int kStates = 4;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint16_t> pixels_;
    std::vector<std::wstring> controls_;
};
