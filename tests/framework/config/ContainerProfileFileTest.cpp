#include "framework/config/ProfileFunctions.h"

#include "framework/storage/SfsMount.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/framework/SfsContainerWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::wstring kContainer = L"\\Maps\\city.map";
const std::wstring kInfo = L"\\Maps\\MapInfo.txt";

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

class ContainerProfileFileTest : public ::testing::Test {
protected:
    // A container whose MapInfo.txt has CR LF lines, a line longer than one read of
    // 1024 bytes, a line whose CR LF ends one read, and a CR without LF.
    void SetUp() override {
        text_ = "; map description\r\n"
                "[General]\r\n"
                "Version=5\r\n"
                "Pad=" +
                std::string(1018, 'p') +
                "\r\n" // CR LF at bytes 1022 and 1023
                "Name = Caf\xe9 \r\n"
                "Long=" +
                std::string(1500, 'l') +
                "\r\n"
                "Spaces=   \r\n"
                "[DB]\r\n"
                "Scale=0.5\rLevels=3\r\n"
                "Text=abc\r\n"
                "[Tail]\r\n"
                "Last=end";
        SfsContainerWriter writer;
        writer.SetForm(SfsContainerWriter::Form::Lzss);
        writer.Add(L"MapInfo.txt", Bytes(text_));
        writer.Add(L"Info.rte", Bytes("[AREAS]\r\nNAPAGESIZE=8192\r\n"));
        // Line feeds alone end lines too (a file written on a desktop host).
        writer.Add(L"Unix.txt", Bytes("[A]\nx=1\ny=2\n[B]\nz=3\n"));
        root_.WriteHostFile(kContainer, writer.Build().bytes);
    }

    TempDeviceRoot root_;
    std::string text_;
};

TEST_F(ContainerProfileFileTest, ReadsIniFilesFromInsideAMountedContainer) {
    SfsMount mount(kContainer.c_str());
    ASSERT_TRUE(mount.IsMounted(L""));

    std::wstring text;
    EXPECT_EQ(GetIniIntEx(L"General", L"Version", kInfo, 0, true), 5);
    EXPECT_EQ(GetIniStringEx(text, L"general", L"NAME", kInfo, L"", true), L"Caf\u00e9");
    EXPECT_EQ(GetIniStringEx(text, L"General", L"Long", kInfo, L"", true),
              std::wstring(1500, L'l'));
    EXPECT_EQ(GetIniStringEx(text, L"General", L"Pad", kInfo, L"", true), std::wstring(1018, L'p'));
    EXPECT_EQ(GetIniStringEx(text, L"General", L"Spaces", kInfo, L"", true), L"   ");
    EXPECT_DOUBLE_EQ(GetIniDoubleEx(L"DB", L"Scale", kInfo, 1.0, true), 0.5);
    EXPECT_EQ(GetIniIntEx(L"DB", L"Levels", kInfo, 0, true), 3) << "after a CR without LF";
    EXPECT_EQ(GetIniIntEx(L"DB", L"Text", kInfo, 9, true), 0);
    EXPECT_DOUBLE_EQ(GetIniDoubleEx(L"DB", L"Text", kInfo, 1.5, true), 1.5);
    EXPECT_EQ(GetIniStringEx(text, L"Tail", L"Last", kInfo, L"", true), L"end");
    EXPECT_EQ(GetIniIntEx(L"AREAS", L"NAPAGESIZE", L"\\Maps\\info.RTE", 0, true), 8192);
    EXPECT_EQ(GetIniIntEx(L"A", L"x", L"\\Maps\\Unix.txt", 0, true), 1);
    EXPECT_EQ(GetIniIntEx(L"A", L"y", L"\\Maps\\Unix.txt", 0, true), 2);
    EXPECT_EQ(GetIniIntEx(L"B", L"z", L"\\Maps\\Unix.txt", 0, true), 3);
    EXPECT_EQ(GetIniIntEx(L"A", L"z", L"\\Maps\\Unix.txt", 7, true), 7);

    EXPECT_EQ(GetIniIntEx(L"General", L"Missing", kInfo, 7, true), 7);
    EXPECT_EQ(GetIniIntEx(L"Missing", L"Version", kInfo, 7, true), 7);
    EXPECT_EQ(GetIniStringEx(text, L"General", L"Missing", kInfo, nullptr, true), L"");
    EXPECT_EQ(GetIniIntEx(L"General", L"Version", L"\\Maps\\none.txt", 7, true), 7);
    EXPECT_FALSE(root_.HostFileExists(L"\\Maps\\none.txt")) << "container reads create nothing";
}

TEST_F(ContainerProfileFileTest, NothingIsReadBeforeAnyContainerWasMounted) {
    EXPECT_EQ(GetIniIntEx(L"General", L"Version", kInfo, 7, true), 7);
}

} // namespace
