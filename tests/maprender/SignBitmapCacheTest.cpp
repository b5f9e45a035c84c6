#include "maprender/SignBitmapCache.h"

#include "maprender/SignBitmapFile.h"
#include "tests/support/maprender/SignFileWriter.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

namespace {

test_support::BmpImage Sign(int width, int height) {
    test_support::BmpImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width * height), 0x00FF0000u);
    return image;
}

TEST(SignBitmapCacheTest, FolderGetsOneSeparatorThenSigns) {
    struct Case {
        const wchar_t* folder;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"\\tmc", L"\\tmc\\signs/"},
        {L"\\tmc\\", L"\\tmc\\signs/"},
        {L"\\tmc/", L"\\tmc/signs/"},
        {L"", L"\\signs/"},
    };
    SignBitmapCache cache;
    for (const Case& c : cases) {
        cache.SetFolder(c.folder);
        EXPECT_EQ(cache.GetFolder(), c.expected) << c.folder;
    }
}

// A signs folder with one picture: it is read once, names are exact, a missing file is
// kept as an empty picture, and setting the folder again empties the cache.
TEST(SignBitmapCacheTest, LoadsEachNameOnceFromTheSignsFolder) {
    TempDeviceRoot root;
    root.WriteHostFile(L"\\tmc\\signs\\jam.bmp", test_support::WriteSignFile(Sign(6, 4)));
    SignBitmapCache cache;
    cache.SetFolder(L"\\tmc");
    EXPECT_EQ(cache.Lookup(L"jam.bmp").Width(), 6);
    EXPECT_EQ(cache.Lookup(L"jam.bmp").Height(), 4);
    // Replacing the file changes nothing until the folder is set anew.
    root.WriteHostFile(L"\\tmc\\signs\\jam.bmp", test_support::WriteSignFile(Sign(3, 3)));
    EXPECT_EQ(cache.Lookup(L"jam.bmp").Width(), 6);
    EXPECT_EQ(cache.GetCount(), 1u);
    // The device's storage matches names in any case, but the cache keeps two entries.
    EXPECT_EQ(cache.Lookup(L"JAM.bmp").Width(), 3);
    EXPECT_EQ(cache.GetCount(), 2u);
    EXPECT_EQ(cache.Lookup(L"gone.bmp").Width(), 0);
    EXPECT_EQ(cache.GetCount(), 3u);
    cache.SetFolder(L"\\tmc");
    EXPECT_EQ(cache.GetCount(), 0u);
    EXPECT_EQ(cache.Lookup(L"jam.bmp").Width(), 3);
}

// Sign names come from received traffic data: only bare ".bmp" names inside the folder.
TEST(SignBitmapCacheTest, RefusesNamesThatLeaveTheSignsFolder) {
    TempDeviceRoot root;
    root.WriteHostFile(L"\\tmc\\secret.bmp", test_support::WriteSignFile(Sign(5, 5)));
    root.WriteHostFile(L"\\tmc\\signs\\jam.txt", test_support::WriteSignFile(Sign(5, 5)));
    root.WriteHostFile(L"\\tmc\\signs\\ok.BMP", test_support::WriteSignFile(Sign(5, 5)));
    struct Case {
        const wchar_t* name;
        bool safe;
    };
    const Case cases[] = {
        {L"ok.BMP", true},          {L"../secret.bmp", false},
        {L"..\\secret.bmp", false}, {L"\\tmc\\secret.bmp", false},
        {L"C:secret.bmp", false},   {L"jam.txt", false},
        {L".bmp", false},           {L"a..bmp", false},
        {L"sub/ok.bmp", false},
    };
    SignBitmapCache cache;
    cache.SetFolder(L"\\tmc");
    for (const Case& c : cases) {
        EXPECT_EQ(SignBitmapFile::IsSafeName(c.name), c.safe) << c.name;
        EXPECT_EQ(cache.Lookup(c.name).Width(), c.safe ? 5 : 0) << c.name;
    }
}

TEST(SignBitmapFileTest, DecodeRefusesWhatIsNoBmpFile) {
    std::vector<std::uint8_t> good = test_support::WriteSignFile(Sign(2, 2));
    HBITMAP bitmap = SignBitmapFile::Decode(good.data(), good.size());
    ASSERT_NE(bitmap, nullptr);
    DeleteObject(bitmap);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> noMagic = good;
    noMagic[0] = 'X';
    std::vector<std::uint8_t> cut(good.begin(), good.begin() + 30);
    test_support::BmpImage huge = Sign(2, 2);
    huge.widthOverride = 100000;
    const Case cases[] = {
        {"no magic", noMagic},
        {"cut inside the header", cut},
        {"too wide for its rows", test_support::WriteSignFile(huge)},
        {"only the file header", std::vector<std::uint8_t>(good.begin(), good.begin() + 14)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SignBitmapFile::Decode(c.bytes.data(), c.bytes.size()), nullptr) << c.name;
}

} // namespace
