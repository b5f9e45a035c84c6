#include "maprender/MplDocument.h"

#include "tests/support/maprender/StyleTestFiles.h"
#include "tools/writers/maprender/MplFileWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using style_test::ClearError;
using style_test::LastErrorCode;
using style_test::LastErrorSeverity;
using style_test::WriteStyleFile;

mpl_writer::Common CommonOf(std::uint16_t code, float maxScale, float detailScale,
                            std::int16_t tag = 0) {
    mpl_writer::Common c;
    c.code = code;
    c.tag = tag;
    c.percent = static_cast<std::uint16_t>(90 + code % 7);
    c.maxScale = maxScale;
    c.detailScale = detailScale;
    return c;
}

// A file with two records of every kind.
mpl_writer::File SampleFile(std::uint32_t version) {
    mpl_writer::File f;
    f.version = version;
    mpl_writer::Line road;
    road.common = CommonOf(1010, 40.0f, 8.0f);
    road.width1 = 7;
    road.colour1 = 0x102030;
    road.width2 = 5;
    road.colour2 = 0x405060;
    mpl_writer::Line path;
    path.common = CommonOf(1200, 3.0f, 0.0f, 4);
    path.width1 = 2;
    path.colour1 = 0x0000FF;
    f.lines = {road, path};
    mpl_writer::Symbol empty;
    empty.common = CommonOf(2100, 10.0f, 2.0f);
    f.symbols = {empty};
    mpl_writer::Font label;
    label.common = CommonOf(3000, 0.0f, 0.0f);
    label.name = L"Tahoma";
    label.size = -11.0f;
    label.flags = 7;
    label.aux16 = 0x1234;
    label.colour1 = 0x00AA00;
    label.colour2 = 0x111111;
    label.aux3 = 5;
    label.aux5 = 19;
    f.fonts = {label};
    f.background = 0x00C0D0E0;
    mpl_writer::Area water;
    water.common = CommonOf(4000, 100.0f, 50.0f, 2);
    water.colour = 0xFF8000;
    f.areas = {water};
    return f;
}

class MplDocumentTest : public ::testing::Test {
protected:
    std::wstring Write(const std::vector<std::uint8_t>& bytes) {
        return WriteStyleFile(root, L"\\Styles\\day.mpl", bytes);
    }
    TempDeviceRoot root;
};

TEST_F(MplDocumentTest, ReadsEveryFieldOfTheVersionsThatHoldSymbols) {
    for (std::uint32_t version : {6u, 7u, 8u, 9u}) {
        SCOPED_TRACE(version);
        MplDocument doc;
        ASSERT_TRUE(doc.Load(Write(mpl_writer::WriteFile(SampleFile(version))).c_str()));
        ASSERT_EQ(doc.lines.Count(), 2u);
        const LineStyle& road = doc.lines.Find(1010);
        EXPECT_EQ(road.Width1, 7);
        EXPECT_EQ(road.Colour1, 0x102030u);
        EXPECT_EQ(road.Width2, 5);
        EXPECT_EQ(road.Colour2, 0x405060u);
        EXPECT_EQ(road.MaxScale, 40.0f);
        EXPECT_EQ(road.DetailScale, 8.0f);
        EXPECT_EQ(road.Percent, 90 + 1010 % 7);
        // A stored DetailScale of 0 becomes half of MaxScale.
        EXPECT_EQ(doc.lines.Find(1200).DetailScale, 1.5f);
        EXPECT_EQ(doc.lines.Find(1200).Tag, 4);
        ASSERT_EQ(doc.symbols.Count(), 1u);
        EXPECT_TRUE(doc.symbols.At(0).Image.IsEmpty());
        const FontStyle& font = doc.fonts.Find(3000);
        EXPECT_EQ(font.Name, L"Tah"); // 6 units stored as 7 bytes
        EXPECT_EQ(font.Size, -11.0f);
        EXPECT_EQ(font.Flags, 7);
        EXPECT_EQ(font.FontAux16, 0x1234);
        EXPECT_EQ(font.FontAux3, 5);
        EXPECT_EQ(font.FontAux5, 19);
        EXPECT_EQ(font.Colour1, 0x00AA00u);
        EXPECT_EQ(font.Colour2, 0x111111u);
        EXPECT_EQ(doc.Background, 0x00C0D0E0u);
        EXPECT_EQ(doc.areas.Find(4000).Colour, 0xFF8000u);
        EXPECT_EQ(doc.areas.Find(4000).DetailScale, 50.0f);
        // A code without a record answers the list's default record.
        EXPECT_EQ(&doc.lines.Find(1100), &doc.lines.Default());
    }
}

TEST_F(MplDocumentTest, MagicAndVersionsThatCannotHoldSymbolsFail) {
    struct Case {
        std::string magic;
        std::uint32_t version; // the fields written after the magic
        std::uint32_t code;
    };
    const Case cases[] = {
        {"MPL0", 7, 10}, {"XPL7", 7, 10}, {"MPLA", 7, 10}, {"mpl7", 7, 10},
        {"MP", 7, 8},    {"", 1, 10},     {"", 2, 10},     {"", 5, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.magic + " v" + std::to_string(c.version));
        mpl_writer::File f = SampleFile(c.version);
        f.magic = c.magic;
        std::vector<std::uint8_t> bytes = mpl_writer::WriteFile(f);
        if (c.magic == "MP")
            bytes.resize(2);
        MplDocument doc;
        ClearError();
        EXPECT_FALSE(doc.Load(Write(bytes).c_str()));
        EXPECT_EQ(LastErrorCode(), c.code);
        EXPECT_EQ(LastErrorSeverity(), 2u);
    }
}

TEST_F(MplDocumentTest, EveryCutOfAFileFailsCleanly) {
    mpl_writer::File f = SampleFile(7);
    f.block1 = {1, 2, 3};
    f.block2 = {4, 5};
    const std::vector<std::uint8_t> whole = mpl_writer::WriteFile(f);
    for (std::size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        MplDocument doc;
        ClearError();
        EXPECT_FALSE(doc.Load(
            Write(std::vector<std::uint8_t>(whole.begin(), whole.begin() + size)).c_str()));
        EXPECT_EQ(LastErrorCode(), 8u);
    }
    MplDocument doc;
    EXPECT_TRUE(doc.Load(Write(whole).c_str()));
}

TEST_F(MplDocumentTest, VersionSevenBlocksAreKeptAndAFlagOfZeroIsFollowedByTheBackground) {
    mpl_writer::File f = SampleFile(7);
    f.block1 = {9, 8, 7};
    f.block2 = {6};
    MplDocument doc;
    ASSERT_TRUE(doc.Load(Write(mpl_writer::WriteFile(f)).c_str()));
    EXPECT_EQ(MplDocument::SharedBlock(0), f.block1);
    EXPECT_EQ(MplDocument::SharedBlock(1), f.block2);

    // The sample without blocks: the background follows the flag byte at once.
    ASSERT_TRUE(doc.Load(Write(mpl_writer::WriteFile(SampleFile(7))).c_str()));
    EXPECT_EQ(doc.Background, 0x00C0D0E0u);
    EXPECT_EQ(MplDocument::SharedBlock(0), f.block1) << "a file without blocks keeps them";

    // A block longer than the file is a damaged file, not a large allocation.
    std::vector<std::uint8_t> bytes = mpl_writer::WriteFile(f);
    const std::vector<std::uint8_t> noBlocks = mpl_writer::WriteFile(SampleFile(7));
    // The flag byte sits where the two files first differ; the first length follows it.
    std::size_t flag = 0;
    while (bytes[flag] == noBlocks[flag])
        ++flag;
    bytes[flag + 1] = bytes[flag + 2] = bytes[flag + 3] = bytes[flag + 4] = 0xFF;
    ClearError();
    EXPECT_FALSE(doc.Load(Write(bytes).c_str()));
    EXPECT_EQ(LastErrorCode(), 8u);
    EXPECT_EQ(LastErrorSeverity(), 1u);
}

TEST_F(MplDocumentTest, WritesWhatTheWriterWritesAndDropsNegativeTags) {
    for (std::uint32_t version : {6u, 7u, 8u, 9u}) {
        SCOPED_TRACE(version);
        const mpl_writer::File f = SampleFile(version);
        MplDocument doc;
        ASSERT_TRUE(doc.Load(Write(mpl_writer::WriteFile(f)).c_str()));
        ASSERT_TRUE(doc.Save(L"\\Styles\\out.mpl", nullptr, nullptr, version));
        // Read back values equal the written ones once DetailScale was filled in.
        mpl_writer::File expected = f;
        expected.lines[1].common.detailScale = 1.5f;
        expected.fonts[0].name = L"Tah";
        expected.fontDefault.name = L"Ari";
        expected.lineDefault.common.percent = 100;
        EXPECT_EQ(style_test::ReadStyleFile(root, L"\\Styles\\out.mpl"),
                  mpl_writer::WriteFile(expected));
    }

    mpl_writer::File f = SampleFile(7);
    f.lines[0].common.tag = -1;
    f.areas[0].common.tag = -3;
    MplDocument doc;
    ASSERT_TRUE(doc.Load(Write(mpl_writer::WriteFile(f)).c_str()));
    EXPECT_EQ(doc.lines.Count(), 2u);
    EXPECT_EQ(doc.lines.HighestTag(), 4);
    ASSERT_TRUE(doc.Save(L"\\Styles\\out.mpl", nullptr, nullptr, 0));
    MplDocument back;
    ASSERT_TRUE(back.Load(L"\\Styles\\out.mpl"));
    ASSERT_EQ(back.lines.Count(), 1u);
    EXPECT_EQ(back.lines.At(0).Code, 1200);
    EXPECT_EQ(back.areas.Count(), 0u);
    EXPECT_EQ(back.fonts.Count(), 1u);
    const std::vector<std::uint8_t> bytes = style_test::ReadStyleFile(root, L"\\Styles\\out.mpl");
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "MPL7") << "version 0 writes 7";
}

TEST_F(MplDocumentTest, SavesBlockFilesOnlyWhenBothAreGiven) {
    root.WriteHostFile(L"\\b1.bin", std::string("abc"));
    root.WriteHostFile(L"\\b2.bin", std::string("de"));
    MplDocument doc;
    ASSERT_TRUE(doc.Load(Write(mpl_writer::WriteFile(SampleFile(7))).c_str()));
    ASSERT_TRUE(doc.Save(L"\\Styles\\b.mpl", L"\\b1.bin", L"\\b2.bin", 7));
    MplDocument back;
    ASSERT_TRUE(back.Load(L"\\Styles\\b.mpl"));
    EXPECT_EQ(MplDocument::SharedBlock(0), std::vector<std::uint8_t>({'a', 'b', 'c'}));
    EXPECT_EQ(MplDocument::SharedBlock(1), std::vector<std::uint8_t>({'d', 'e'}));

    ASSERT_TRUE(doc.Save(L"\\Styles\\one.mpl", L"\\b1.bin", L"\\missing.bin", 7));
    const std::vector<std::uint8_t> one = style_test::ReadStyleFile(root, L"\\Styles\\one.mpl");
    mpl_writer::File expected = SampleFile(7);
    expected.lines[1].common.detailScale = 1.5f;
    expected.fonts[0].name = L"Tah";
    expected.fontDefault.name = L"Ari";
    EXPECT_EQ(one, mpl_writer::WriteFile(expected)) << "flag 0 without the second block";

    ClearError();
    EXPECT_FALSE(doc.Save(L"\\NoFolder\\x.mpl", nullptr, nullptr, 7));
    EXPECT_EQ(LastErrorCode(), 7u);
    ClearError();
    EXPECT_FALSE(doc.Load(L"\\Styles\\none.mpl"));
    EXPECT_EQ(LastErrorCode(), 7u);
}

TEST_F(MplDocumentTest, WritingSymbolsBelowVersionSixReportsAWriteFailure) {
    MplDocument doc;
    root.MakeHostFolder(L"\\Styles");
    for (std::uint32_t version : {1u, 5u, 10u}) {
        SCOPED_TRACE(version);
        ClearError();
        EXPECT_FALSE(doc.Save(L"\\Styles\\old.mpl", nullptr, nullptr, version));
        EXPECT_EQ(LastErrorCode(), 9u);
    }
}

// Lists read alone show the fields of the versions whose files the reader refuses whole.
TEST_F(MplDocumentTest, OlderVersionsReadTheirOwnFields) {
    mpl_writer::Line line;
    line.common = CommonOf(7, 12.0f, 3.0f);
    mpl_writer::Font font;
    font.common = CommonOf(9, 0.0f, 0.0f);
    font.name = L"Arial";
    font.flags = 3;
    font.colour2 = 0x123456;
    struct Case {
        std::uint32_t version;
        float maxScale, detailScale;
    };
    for (const Case& c :
         {Case{2, 0.0f, 0.0f}, Case{3, 12.0f, 6.0f}, Case{4, 12.0f, 6.0f}, Case{5, 12.0f, 3.0f}}) {
        SCOPED_TRACE(c.version);
        Write(mpl_writer::WriteLines(line, {line}, c.version));
        Win32FileStream stream;
        ASSERT_TRUE(stream.Open(L"\\Styles\\day.mpl", 0, 1, 2, 0));
        MplStyleList<LineStyle> list;
        ASSERT_TRUE(list.Read(stream, c.version));
        EXPECT_EQ(list.Find(7).MaxScale, c.maxScale);
        EXPECT_EQ(list.Find(7).DetailScale, c.detailScale);
    }
    // Version 1 fonts keep bold and italic in two words and imply the second colour.
    Write(mpl_writer::WriteFonts(font, {font}, 1));
    Win32FileStream stream;
    ASSERT_TRUE(stream.Open(L"\\Styles\\day.mpl", 0, 1, 2, 0));
    MplStyleList<FontStyle> fonts;
    ASSERT_TRUE(fonts.Read(stream, 1));
    EXPECT_EQ(fonts.Find(9).Flags, 3);
    EXPECT_EQ(fonts.Find(9).Colour2, 0xFFFFFFu);
    EXPECT_EQ(fonts.Find(9).FontAux3, 1);
    EXPECT_EQ(fonts.Find(9).Name, L"Ari");
}

TEST(MplStyleListTest, SetCodeEraseAndTheIndex) {
    MplStyleList<AreaStyle> list;
    EXPECT_EQ(list.LowestCode(), 0xFFFFFFFFu);
    EXPECT_EQ(list.IndexSize(), 2u);
    EXPECT_EQ(&list.Find(0), &list.Default());
    list.SetCode(2, 50); // grows to three fresh records
    ASSERT_EQ(list.Count(), 3u);
    EXPECT_EQ(list.At(0).Code, 0xFFFF);
    EXPECT_EQ(list.At(0).Percent, 0xFFFF) << "fresh, not set-defaults";
    list.SetCode(0, 40);
    list.SetCode(0, 45); // the record at 0 has a code: a fresh one goes before it
    ASSERT_EQ(list.Count(), 4u);
    EXPECT_EQ(list.At(0).Code, 45);
    EXPECT_EQ(list.At(1).Code, 40);
    EXPECT_EQ(list.LowestCode(), 40u);
    EXPECT_EQ(&list.Find(45), &list.At(0));
    EXPECT_EQ(&list.Find(50), &list.At(3));
    EXPECT_EQ(&list.Find(41), &list.Default());
    list.Erase(0);
    EXPECT_EQ(&list.Find(45), &list.Default());
    EXPECT_EQ(&list.Find(40), &list.At(0));
}

TEST(MplDocumentBackgroundTest, ReadsThreeNumbersModulo256) {
    struct Case {
        const wchar_t* text;
        std::uint32_t colour;
    };
    for (const Case& c : {Case{L"255 0 0", 0x0000FF}, Case{L"1 2 3", 0x030201},
                          Case{L"256 257 -1", 0xFF0100}, Case{L"7", 0x000007}}) {
        MplDocument doc;
        doc.SetBackgroundFromText(c.text);
        EXPECT_EQ(doc.Background, c.colour);
    }
}

} // namespace
