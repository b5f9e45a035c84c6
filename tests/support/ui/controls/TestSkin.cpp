#include "tests/support/ui/controls/TestSkin.h"

#include "tools/writers/framework/SfsContainerWriter.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace test_support {

TestSkin::TestSkin(std::wstring skinsFolder, std::wstring name)
    : skinsFolder_(std::move(skinsFolder)), name_(std::move(name)) {}

BmpImage TestSkin::FramedPicture(int width, int height, std::uint32_t colour) {
    BmpImage image;
    image.width = width;
    image.height = height;
    image.bitCount = 24;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool frame = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            image.pixels.push_back(frame ? 0xFF00FFu : colour);
        }
    return image;
}

void TestSkin::AddBitmap(const std::wstring& fileName, const BmpImage& image, bool inContainer) {
    AddBitmapBytes(fileName, WriteBmpFile(image), inContainer);
}

void TestSkin::AddBitmapBytes(const std::wstring& fileName, std::vector<std::uint8_t> bytes,
                              bool inContainer) {
    if (inContainer)
        container_.emplace_back(fileName, std::move(bytes));
    else
        files_.emplace_back(Folder() + L"\\" + fileName, std::move(bytes));
}

void TestSkin::AddFontFile(const std::wstring& face, const std::string& hostFontFile) {
    std::ifstream file(hostFontFile, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
    files_.emplace_back(L"\\Windows\\Fonts\\" + face + L".ttf", std::move(bytes));
}

void TestSkin::Write(const DeviceFiles& root) const {
    style_.WriteTo(root, Folder() + L"\\" + name_ + L".ini");
    for (const auto& [path, bytes] : files_)
        root.WriteHostFile(path, bytes);
    if (!container_.empty()) {
        SfsContainerWriter writer;
        for (const auto& [name, bytes] : container_)
            writer.Add(name, bytes);
        root.WriteHostFile(Folder() + L"\\SkinIcons.sfs", writer.Build().bytes);
    }
}

std::string AnyHostFontFile() {
    for (const char* path : {"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                             "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
        if (std::filesystem::exists(path))
            return path;
    return std::string();
}

} // namespace test_support
