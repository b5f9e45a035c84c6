#include "platform/crt/WideFile.h"
#include "platform/crt/WideText.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

std::vector<std::wstring> ReadLines(WFILE* stream, int size = 1024) {
    std::vector<std::wstring> lines;
    std::vector<wchar_t> buffer(static_cast<size_t>(size));
    while (fgetws(buffer.data(), size, stream) != nullptr)
        lines.emplace_back(buffer.data());
    return lines;
}

TEST(WideFileTest, CrlfFileReadsAsLines) {
    TempDeviceRoot root;
    root.WriteHostFile(L"\\Ruvato\\prefs.ini", "[Main]\r\nName=M\xFCller\r\nLF only\nlast");
    WFILE* stream = _wfopen(L"\\ruvato\\PREFS.INI", L"rt");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(ReadLines(stream), (std::vector<std::wstring>{L"[Main]\n", L"Name=M\u00FCller\n",
                                                            L"LF only\n", L"last"}));
    EXPECT_TRUE(feof(stream));
    rewind(stream);
    EXPECT_FALSE(feof(stream));
    EXPECT_EQ(ReadLines(stream, 4),
              (std::vector<std::wstring>{L"[Ma", L"in]", L"\n", L"Nam", L"e=M", L"\u00FCll",
                                         L"er\n", L"LF ", L"onl", L"y\n", L"las", L"t"}))
        << "long lines come in pieces";
    EXPECT_EQ(fclose(stream), 0);
}

TEST(WideFileTest, CrAtABufferBoundaryAndLoneCr) {
    TempDeviceRoot root;
    std::string text(4095, 'a');
    text += "\r\nb\rc\r\n";
    root.WriteHostFile(L"\\big.txt", text);
    WFILE* stream = _wfopen(L"\\big.txt", L"r");
    ASSERT_NE(stream, nullptr);
    std::vector<std::wstring> lines = ReadLines(stream, 5000);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::wstring(4095, L'a') + L"\n");
    EXPECT_EQ(lines[1], L"b\rc\n") << "a lone CR is kept";
    fclose(stream);
}

TEST(WideFileTest, TextModeWritesCrlfAndWindows1252) {
    TempDeviceRoot root;
    WFILE* stream = _wfopen(L"\\out.ini", L"wt");
    ASSERT_NE(stream, nullptr);
    EXPECT_GE(fputws(L"key = \u00C4\u20AC\n", stream), 0);
    EXPECT_GE(fputws(L"\u4E2D\n", stream), 0);
    EXPECT_EQ(ftell(stream), 13);
    EXPECT_EQ(fclose(stream), 0);
    EXPECT_EQ(root.ReadHostFile(L"\\out.ini"), "key = \xC4\x80\r\n?\r\n");

    stream = _wfopen(L"\\out.ini", L"at");
    fputws(L"more\n", stream);
    fclose(stream);
    EXPECT_EQ(root.ReadHostFile(L"\\out.ini"), "key = \xC4\x80\r\n?\r\nmore\r\n");

    stream = _wfopen(L"\\bin.dat", L"wb");
    fputws(L"a\nb", stream);
    fclose(stream);
    EXPECT_EQ(root.ReadHostFile(L"\\bin.dat"), "a\nb");
}

TEST(WideFileTest, BinaryWritesKeepEveryByte) {
    TempDeviceRoot root;
    WFILE* stream = _wfopen(L"\\raw.log", L"w+b");
    ASSERT_NE(stream, nullptr);
    const std::string bytes("a\r\nb\n\x00\xff", 7);
    EXPECT_EQ(fwrite(bytes.data(), 1, bytes.size(), stream), bytes.size());
    const std::string twice = bytes + bytes;
    EXPECT_EQ(fwrite(twice.data(), bytes.size(), 2, stream), 2u);
    EXPECT_EQ(fwrite(bytes.data(), 0, 5, stream), 0u);
    EXPECT_EQ(fflush(stream), 0);
    EXPECT_EQ(root.ReadHostFile(L"\\raw.log"), bytes + bytes + bytes);
    EXPECT_EQ(fclose(stream), 0);

    WFILE* reading = _wfopen(L"\\raw.log", L"rb");
    ASSERT_NE(reading, nullptr);
    EXPECT_EQ(fwrite("x", 1, 1, reading), 0u); // opened for reading only
    EXPECT_TRUE(ferror(reading));
    fclose(reading);
}

TEST(WideFileTest, ReadWriteStreamAndPositions) {
    TempDeviceRoot root;
    WFILE* stream = _wfopen(L"\\rw.txt", L"w+t");
    ASSERT_NE(stream, nullptr);
    fputws(L"one\ntwo\n", stream);
    rewind(stream);
    wchar_t line[16];
    ASSERT_NE(fgetws(line, 16, stream), nullptr);
    EXPECT_STREQ(line, L"one\n");
    EXPECT_EQ(ftell(stream), 5) << "byte offset, CRLF counted";
    EXPECT_EQ(fseek(stream, 0, SEEK_END), 0);
    fputws(L"three\n", stream);
    EXPECT_EQ(fseek(stream, 5, SEEK_SET), 0);
    EXPECT_EQ(ReadLines(stream), (std::vector<std::wstring>{L"two\n", L"three\n"}));
    fclose(stream);
    EXPECT_EQ(root.ReadHostFile(L"\\rw.txt"), "one\r\ntwo\r\nthree\r\n");
}

TEST(WideFileTest, FailedOpensTellWhyAndChangeNothing) {
    TempDeviceRoot root;
    errno = 0;
    EXPECT_EQ(_wfopen(L"\\missing.ini", L"rt"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(root.HostFileExists(L"\\missing.ini"));
    EXPECT_EQ(_wfopen(L"\\No Folder\\x.ini", L"wt"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(_wfopen(L"\\x.ini", L"q"), nullptr);
    EXPECT_EQ(errno, EINVAL);

    // A file held without shared writing: reading is refused, the file is unchanged.
    root.WriteHostFile(L"\\held.ini", "a=1\r\n");
    HANDLE holder =
        CreateFileW(L"\\held.ini", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_EQ(_wfopen(L"\\held.ini", L"rt"), nullptr);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(_wfopen(L"\\held.ini", L"wt"), nullptr);
    CloseHandle(holder);
    EXPECT_EQ(root.ReadHostFile(L"\\held.ini"), "a=1\r\n");

    root.WriteHostFile(L"\\unreadable.ini", "b=2\r\n");
    SetFileAttributesW(L"\\unreadable.ini", FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(_wfopen(L"\\unreadable.ini", L"wt"), nullptr);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(root.ReadHostFile(L"\\unreadable.ini"), "b=2\r\n");
}

TEST(WideFileTest, NarrowLinesAndFlushing) {
    TempDeviceRoot root;
    root.WriteHostFile(L"\\adas\\Sign2Enum.txt", "1;\xC4rger\r\n2;B\r\n");
    WFILE* in = _wfopen(L"\\ADAS\\sign2enum.txt", L"r");
    ASSERT_NE(in, nullptr);
    char line[256];
    ASSERT_NE(fgets(line, 256, in), nullptr);
    EXPECT_STREQ(line, "1;\xC4rger\n");
    fclose(in);

    WFILE* out = _wfopen(L"\\log.txt", L"w");
    fputws(L"pending", out);
    EXPECT_EQ(root.ReadHostFile(L"\\log.txt"), "") << "buffered";
    EXPECT_GE(_flushall(), 1);
    EXPECT_EQ(root.ReadHostFile(L"\\log.txt"), "pending");
    fputws(L" more", out);
    EXPECT_EQ(fflush(out), 0);
    EXPECT_EQ(root.ReadHostFile(L"\\log.txt"), "pending more");
    EXPECT_EQ(fgetws(reinterpret_cast<wchar_t*>(line), 4, out), nullptr) << "write-only";
    EXPECT_TRUE(ferror(out));
    fclose(out);
}

} // namespace
