#include "platform/com/Com.h"

#include "platform/files/Files.h"
#include "tests/support/platform/TempDeviceRoot.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// The named stream of a compound file as libgsf's own reader sees it; "-" when the file or
// the stream cannot be read.
std::string ReadStream(const std::string& hostPath, const char* name) {
    gsf_init();
    GsfInput* file = gsf_input_stdio_new(hostPath.c_str(), nullptr);
    if (file == nullptr)
        return "-";
    GsfInfile* ole = gsf_infile_msole_new(file, nullptr);
    g_object_unref(file);
    if (ole == nullptr)
        return "-";
    std::string bytes = "-";
    if (GsfInput* stream = gsf_infile_child_by_name(ole, name)) {
        bytes.assign(gsf_input_size(stream), '\0');
        if (!gsf_input_read(stream, bytes.size(), reinterpret_cast<guint8*>(bytes.data())))
            bytes = "-";
        g_object_unref(stream);
    }
    g_object_unref(ole);
    return bytes;
}

TEST(CompoundFilesTest, AStreamWrittenIsReadBackFromTheFile) {
    TempDeviceRoot root;
    IStorage* storage = nullptr;
    ASSERT_EQ(StgCreateDocfile(L"\\Book.xls", STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage),
              S_OK);
    IStream* stream = nullptr;
    ASSERT_EQ(storage->CreateStream(L"Book", STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream),
              S_OK);
    IStream* twice = nullptr;
    EXPECT_EQ(storage->CreateStream(L"book", STGM_READWRITE, 0, 0, &twice),
              STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(twice, nullptr);
    ULONG written = 0;
    EXPECT_EQ(stream->Write("\x09\x08\x00", 3, &written), S_OK);
    EXPECT_EQ(written, 3u);
    EXPECT_FALSE(root.HostFileExists(L"\\Book.xls")); // written when committed
    EXPECT_EQ(storage->Commit(STGC_DEFAULT), S_OK);
    EXPECT_EQ(stream->Write("x", 1, &written), STG_E_REVERTED);
    stream->Release();
    storage->Release();
    EXPECT_EQ(ReadStream(root.HostPath(L"\\Book.xls"), "Book"), std::string("\x09\x08\x00", 3));
}

TEST(CompoundFilesTest, AnExistingFileIsReplacedOnlyWhenAsked) {
    TempDeviceRoot root;
    root.WriteHostFile(L"\\Taken.xls", "not a workbook");
    IStorage* storage = nullptr;
    EXPECT_EQ(StgCreateDocfile(L"\\Taken.xls", STGM_READWRITE, 0, &storage),
              STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(storage, nullptr);

    // A file that appears while the storage is built is not replaced either.
    ASSERT_EQ(StgCreateDocfile(L"\\Late.xls", STGM_READWRITE, 0, &storage), S_OK);
    root.WriteHostFile(L"\\Late.xls", "came first");
    EXPECT_EQ(storage->Commit(STGC_DEFAULT), STG_E_FILEALREADYEXISTS);
    storage->Release();
    EXPECT_EQ(root.ReadHostFile(L"\\Late.xls"), "came first");

    ASSERT_EQ(StgCreateDocfile(L"\\Taken.xls", STGM_READWRITE | STGM_CREATE, 0, &storage), S_OK);
    storage->Release(); // the last release writes the file
    EXPECT_NE(ReadStream(root.HostPath(L"\\Taken.xls"), "Book"), "not a workbook");
    EXPECT_EQ(root.ReadHostFile(L"\\Taken.xls").substr(0, 4), "\xD0\xCF\x11\xE0");
}

TEST(CompoundFilesTest, FailuresAnswerTheirErrors) {
    TempDeviceRoot root;
    IStorage* storage = nullptr;
    EXPECT_EQ(StgCreateDocfile(L"\\Missing folder\\Book.xls", STGM_READWRITE, 0, &storage), S_OK);
    EXPECT_EQ(storage->Commit(STGC_DEFAULT), STG_E_PATHNOTFOUND);
    storage->Release();
    EXPECT_EQ(StgCreateDocfile(L"\\Book.xls", STGM_READ, 0, &storage), STG_E_INVALIDFLAG);
    EXPECT_EQ(StgCreateDocfile(nullptr, STGM_READWRITE, 0, &storage), STG_E_INVALIDPOINTER);
}

TEST(CompoundFilesTest, ComCountsTheThreadsInitialisations) {
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE);
    CoUninitialize();
    CoUninitialize();
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    CoUninitialize();
}

} // namespace
