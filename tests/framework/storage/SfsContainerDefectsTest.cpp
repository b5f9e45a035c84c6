/*
 * Damages container images in chosen ways and checks at which point the container layer notices.
 * An image is built in memory, altered by Damage, written to the card and then mounted. Defects in
 * the header or the directory stop the mount, while a damaged data block lets the mount succeed
 * and fails only the reads that need it. The last test looks at the message box of such a failed
 * read and at the lock during it. Error codes are compared after ClearError, so that a code from
 * an earlier call cannot pass for the expected one.
 */
#include "tests/framework/storage/SfsFixture.h"

#include "platform/kernel/Kernel.h"
#include "platform/user/MessageBox.h"
#include "tests/support/ThreadedSuite.h"

namespace sfstest {
namespace {

using SfsContainerDefectsTest = SfsTest;
using Defect = SfsContainerWriter::Defect;

// A container with several deflate blocks, so that every defect applies.
SfsContainerWriter::Image GoodImage() {
    SfsContainerWriter w = SampleWriter();
    w.SetForm(Form::DeflateDynamic);
    return w.Build();
}

RUVATO_THREADED_SUITE(SfsContainerDefectsTest);

// A header defect is refused by the mount and by SfsCheckContainer with the same code. The other
// rows pass the check and still fail to mount with SFS_ERR_IO, so a true result from
// SfsCheckContainer is no promise that the container mounts.
TEST_F(SfsContainerDefectsTest, BadContainersDoNotMount) {
    struct Case {
        const char* what;
        Defect defect;
        std::int32_t error;
        bool headerDefect; // also refused by SfsCheckContainer
    };
    const Case cases[] = {
        {"wrong magic", Defect::WrongMagic, SFS_ERR_BadHeader, true},
        {"version 301", Defect::WrongVersion, SFS_ERR_UnknownVersion, true},
        {"changed reserved byte", Defect::ChangedReservedByte, SFS_ERR_CorruptedHeader, true},
        {"short header", Defect::ShortHeader, SFS_ERR_BadHeader, true},
        {"directory past the end", Defect::DirectoryPastFileEnd, SFS_ERR_IO, false},
        {"decreasing block offsets", Defect::DecreasingBlockOffsets, SFS_ERR_IO, false},
        {"empty block", Defect::EmptyBlock, SFS_ERR_IO, false},
        {"block above 32768 bytes", Defect::OversizedBlock, SFS_ERR_IO, false},
        {"entry past the data space", Defect::EntryPastDataSpace, SFS_ERR_IO, false},
        {"name record past the data space", Defect::NameRecordPastDataSpace, SFS_ERR_IO, false},
    };
    for (const auto& c : cases) {
        // Damage changes the image in place, so each case starts from a newly built one; otherwise
        // the defects would add up.
        auto image = GoodImage();
        SfsContainerWriter::Damage(image, c.defect);
        WriteContainer(image);
        ClearError();
        EXPECT_FALSE(SfsMountContainer(ContainerPath, MountPoint, GENERIC_READ, 1, 0)) << c.what;
        EXPECT_EQ(LastSfsError(), c.error) << c.what;
        // Nothing stays mounted: the names fall through to plain files.
        EXPECT_EQ(OpenRead(InMaps(L"MapInfo.txt")), INVALID_HANDLE_VALUE) << c.what;
        // The mount and the open before this line both failed, so the error has to be cleared
        // again before the check is judged.
        ClearError();
        EXPECT_EQ(SfsCheckContainer(ContainerPath), !c.headerDefect) << c.what;
        if (c.headerDefect) {
            EXPECT_EQ(LastSfsError(), c.error) << c.what;
        }
    }
    ClearError();
    EXPECT_FALSE(SfsMountContainer(L"\\Storage Card\\none.sfs", MountPoint, GENERIC_READ, 1, 0));
    EXPECT_EQ(LastSfsError(), SFS_ERR_FileNotFound);
    EXPECT_FALSE(SfsCheckContainer(L"\\Storage Card\\none.sfs"));
    EXPECT_EQ(LastSfsError(), SFS_ERR_FileNotFound);
}

// The control for the tables in this suite: it shows that the refusals come from the damage and
// not from the image they start with.
TEST_F(SfsContainerDefectsTest, TheGoodImageMountsAndChecks) {
    WriteContainer(GoodImage());
    EXPECT_TRUE(SfsCheckContainer(ContainerPath));
    EXPECT_TRUE(SfsMountContainer(ContainerPath, MountPoint, GENERIC_READ, 1, 0));
}

TEST_F(SfsContainerDefectsTest, DamagedBlocksFailTheirReadsOnly) {
    struct Case {
        const char* what;
        Defect defect;
    };
    const Case cases[] = {{"file cut short", Defect::CutShort},
                          {"corrupt deflate block", Defect::CorruptDeflateBlock}};
    for (const auto& c : cases) {
        auto image = GoodImage();
        SfsContainerWriter::Damage(image, c.defect);
        WriteContainer(image);
        ASSERT_TRUE(SfsMountContainer(ContainerPath, MountPoint, GENERIC_READ, 1, 0)) << c.what;
        int failed = 0;
        for (const wchar_t* name : SampleNames) {
            const HANDLE h = OpenRead(InMaps(name));
            ASSERT_NE(h, INVALID_HANDLE_VALUE) << c.what;
            Bytes buffer(100000);
            std::uint32_t got = 0;
            ClearError();
            // One read asks for more than the file is expected to hold, and the buffer is then cut
            // to the count returned. Comparing with the whole sample file means that a read which
            // succeeds but comes back short fails the test too.
            if (SfsRead(h, buffer.data(), 100000, &got, nullptr)) {
                buffer.resize(got);
                EXPECT_TRUE(buffer == SampleFile(name)) << c.what;
            } else {
                EXPECT_EQ(LastSfsError(), SFS_ERR_Read) << c.what;
                ++failed;
            }
            SfsClose(h);
        }
        // With no failure at all the defect would have had no effect; the upper bound requires
        // that damage to one place leaves other files readable.
        EXPECT_GE(failed, 1) << c.what;
        EXPECT_LT(failed, 5) << c.what;
        ASSERT_TRUE(SfsUnmount(MountPoint));
    }
}

// The folder has 241 characters and the container's own path 250, but the folder, a backslash and
// the 26-character entry name make 268. The mount is refused because of the name inside, although
// the container itself is undamaged.
TEST_F(SfsContainerDefectsTest, TooLongPathsDoNotMount) {
    const std::wstring folder = L"\\" + std::wstring(240, L'f');
    SfsContainerWriter w;
    w.Add(L"a-name-of-twenty-six-chars", Bytes{1});
    WriteContainer(w.Build(), folder + L"\\long.sfs");
    ClearError();
    EXPECT_FALSE(
        SfsMountContainer((folder + L"\\long.sfs").c_str(), folder.c_str(), GENERIC_READ, 1, 0));
    EXPECT_EQ(LastSfsError(), SFS_ERR_BigSizePath);
}

} // namespace
} // namespace sfstest

namespace sfstest {
namespace {

// What the handler saw in one call. The strings are copies, so they can be compared after the
// handler has returned.
struct BoxSeen {
    std::wstring text;
    std::wstring caption;
    UINT type = 0;
    bool otherThreadGotTheLock = false;
};

// The result of the seek does not matter, only that it returns: while another thread holds the
// lock, this one waits.
DWORD SeekOnOtherThread(LPVOID handle) {
    // Any container call takes the layer's lock.
    SfsSeek(static_cast<HANDLE>(handle), 0, nullptr, 0);
    return 0;
}

// The handler runs in the middle of SfsRead and waits for a second thread that needs the lock. If
// the reader still held it, the two would wait for each other until the 20-second limit, and the
// flag would stay false. A second thread is needed because a lock that its owner may take again
// would not show the problem.
TEST_F(SfsContainerDefectsTest, FailedReadsShowTheirBoxOutsideTheLock) {
    struct Case {
        Defect defect;
        const wchar_t* file;
        const wchar_t* text;
    };
    // Both failures report SFS_ERR_Read, so the text of the box is what tells failed decompression
    // from a failed file read.
    const Case cases[] = {{Defect::CorruptDeflateBlock, L"MapInfo.txt", L"Decompress failed!"},
                          {Defect::CutShort, L"runs.bin", L"2. Read File failed!"}};
    for (const auto& c : cases) {
        auto image = GoodImage();
        SfsContainerWriter::Damage(image, c.defect);
        WriteContainer(image);
        ASSERT_TRUE(SfsMountContainer(ContainerPath, MountPoint, GENERIC_READ, 1, 0));
        const HANDLE other = OpenRead(InMaps(L"empty.txt"));
        ASSERT_NE(other, INVALID_HANDLE_VALUE);
        std::vector<BoxSeen> boxes;
        platform::SetMessageBoxHandler([&](LPCWSTR text, LPCWSTR caption, UINT type) {
            BoxSeen seen{text, caption, type, false};
            DWORD id = 0;
            const HANDLE t = CreateThread(nullptr, 0, SeekOnOtherThread, other, 0, &id);
            seen.otherThreadGotTheLock = WaitForSingleObject(t, 20000) == WAIT_OBJECT_0;
            CloseHandle(t);
            boxes.push_back(seen);
            return IDOK;
        });
        const HANDLE h = OpenRead(InMaps(c.file));
        Bytes buffer(100000);
        std::uint32_t got = 0;
        ClearError();
        EXPECT_FALSE(SfsRead(h, buffer.data(), 100000, &got, nullptr));
        EXPECT_EQ(LastSfsError(), SFS_ERR_Read);
        // The handler refers to boxes and other, which live for one round of the loop, so it is
        // removed before they go. The checks between setting and removing it are EXPECTs, which do
        // not leave the test early.
        platform::SetMessageBoxHandler({});
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].caption, L"ERROR");
        EXPECT_EQ(boxes[0].type, MB_TOPMOST | MB_ICONHAND);
        EXPECT_TRUE(boxes[0].otherThreadGotTheLock);
        SfsClose(h);
        SfsClose(other);
        ASSERT_TRUE(SfsUnmount(MountPoint));
    }
}

} // namespace
} // namespace sfstest
