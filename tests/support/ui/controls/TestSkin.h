#pragma once
// Writes a skin as the skin style reads it: the folder <skins>\<name>, its style file
// <name>.ini, BMP files in the folder or packed into its SkinIcons.sfs, and font files in
// the fonts folder.

#include "tests/support/platform/BmpWriter.h"
#include "tools/writers/DeviceFiles.h"
#include "tools/writers/framework/IniTextWriter.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

class TestSkin {
public:
    TestSkin(std::wstring skinsFolder, std::wstring name);

    // The style file's sections and keys.
    IniTextWriter& Style() { return style_; }
    // A 24-bit picture of the size: a magenta (transparent) frame one pixel wide around a
    // block of the colour (0x00RRGGBB).
    static BmpImage FramedPicture(int width, int height, std::uint32_t colour);
    void AddBitmap(const std::wstring& fileName, const BmpImage& image, bool inContainer);
    void AddBitmapBytes(const std::wstring& fileName, std::vector<std::uint8_t> bytes,
                        bool inContainer);
    // Copies a host font file to the fonts folder as <face>.ttf.
    void AddFontFile(const std::wstring& face, const std::string& hostFontFile);

    void Write(const DeviceFiles& root) const;

    std::wstring Folder() const { return skinsFolder_ + L"\\" + name_; }

private:
    std::wstring skinsFolder_;
    std::wstring name_;
    IniTextWriter style_;
    std::vector<std::pair<std::wstring, std::vector<std::uint8_t>>> files_;     // device paths
    std::vector<std::pair<std::wstring, std::vector<std::uint8_t>>> container_; // names
};

// A font file of the machine (Liberation Sans), for skins that bring their own font.
std::string AnyHostFontFile();

} // namespace test_support
