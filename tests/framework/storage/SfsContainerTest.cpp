/*
 * Drives the container layer through its public calls, from mounting to unmounting, and compares
 * the bytes with the data the container was built from. SfsContainerWriter produces the image and
 * a layout that records block forms, block offsets and names, which the tests use to confirm that
 * the intended case was built. SfsOpen looks a path up in the mounted containers and falls back to
 * plain files; reads, writes and seeks then move the position of that handle. Mounts and the cache
 * size belong to the layer and not to a handle, so tests that mount in a loop unmount after each
 * round.
 */
#include "tests/framework/storage/SfsFixture.h"

#include "platform/kernel/Kernel.h"
#include "tests/support/ThreadedSuite.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace sfstest {
namespace {

using SfsContainerTest = SfsTest;

RUVATO_THREADED_SUITE(SfsContainerTest);

// The form asked for is not necessarily the form a block gets, so the layout is searched for it. A
// full block under ZipCopy would need 1 + 2 + 32768 = 32771 bytes, more than the block itself, so
// only a shorter block can show that form.
TEST_F(SfsContainerTest, EveryFileReadsBackInEveryBlockForm) {
    const Form forms[] = {Form::Raw,           Form::Lzss,         Form::ZipCopy,
                          Form::DeflateStored, Form::DeflateFixed, Form::DeflateDynamic};
    for (Form form : forms) {
        SfsContainerWriter w = SampleWriter();
        w.SetForm(form);
        const auto image = w.Build();
        // Every form is really used (full blocks cannot be copied by method 0).
        EXPECT_NE(std::find(image.layout.blockForms.begin(), image.layout.blockForms.end(), form),
                  image.layout.blockForms.end());
        ASSERT_TRUE(MountSample(image)) << LastSfsError();
        for (const wchar_t* name : SampleNames) {
            // Chunks of 5000 bytes cross every block boundary somewhere.
            const HANDLE h = OpenRead(InMaps(name));
            ASSERT_NE(h, INVALID_HANDLE_VALUE) << static_cast<int>(form);
            EXPECT_TRUE(ReadAll(h, 5000) == SampleFile(name)) << static_cast<int>(form);
            EXPECT_TRUE(SfsClose(h));
        }
        // The next round writes its image to the same path. A path that is still mounted is not
        // mounted a second time, so without this the later forms would not be tested.
        ASSERT_TRUE(SfsUnmount(MountPoint));
    }
}

TEST_F(SfsContainerTest, ReadAcrossABlockBoundaryUsesBothBlocks) {
    SfsContainerWriter w;
    w.SetForm(Form::DeflateDynamic);
    const Bytes data = SfsSampleData::Text(3 * 32768, 9);
    w.Add(L"big.bin", data);
    ASSERT_TRUE(MountSample(w.Build()));
    const HANDLE h = OpenRead(InMaps(L"big.bin"));
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The data starts after one name record, so block 1 begins at file byte 32256.
    const std::uint32_t from = 32768 - 512 - 100;
    ASSERT_EQ(SfsSeek(h, static_cast<std::int32_t>(from), nullptr, 0), from);
    // From 32156 the read takes 100 bytes up to the boundary at 32256 and 200 bytes after it.
    Bytes buffer(300);
    std::uint32_t got = 0;
    ASSERT_TRUE(SfsRead(h, buffer.data(), 300, &got, nullptr));
    EXPECT_EQ(got, 300u);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), data.begin() + from));
    // A seek by 0 from the current position moves nothing and returns the position, here 32156 +
    // 300 = 32456. It shows that the read advanced by the full count and not by the part from one
    // block.
    EXPECT_EQ(SfsSeek(h, 0, nullptr, 1), from + 300);
    SfsClose(h);
}

TEST_F(SfsContainerTest, AStoredSizeOf32767IsDecodedAndNotCopied) {
    // One name record and 65020 bytes: the last block holds 32764 bytes, which the
    // method-0 form stores in 1 + 2 + 32764 = 32767 bytes.
    SfsContainerWriter w;
    // The record of 512 bytes and the data make 65532 bytes, which is one full block of 32768 and
    // a rest of 32764.
    const Bytes data = SfsSampleData::Random(65020, 8);
    w.Add(L"f.bin", data);
    w.SetBlockForm(1, Form::ZipCopy);
    const auto image = w.Build();
    // The stored size of a block is the distance between neighbouring offsets. Only 32768 marks a
    // plain copy here: if 32767 were taken for one as well, the three leading bytes of the stored
    // form would appear as data and shift the rest.
    ASSERT_EQ(image.layout.blockOffsets[2] - image.layout.blockOffsets[1], 32767u);
    ASSERT_EQ(image.layout.blockOffsets[1] - image.layout.blockOffsets[0], 32768u);
    ASSERT_TRUE(MountSample(image));
    const HANDLE h = OpenRead(InMaps(L"f.bin"));
    EXPECT_TRUE(ReadAll(h, 65536) == data);
    SfsClose(h);
}

TEST_F(SfsContainerTest, ConcurrentReadersGetTheirOwnBytes) {
    SfsContainerWriter w = SampleWriter();
    // Different forms in neighbouring blocks make the threads run different decoders at the same
    // time.
    w.SetBlockForm(0, Form::Lzss);
    w.SetBlockForm(1, Form::DeflateDynamic);
    w.SetBlockForm(3, Form::DeflateFixed);
    ASSERT_TRUE(MountSample(w.Build()));
    SfsSetCacheSize(1, 2 * 32768); // fewer slots than blocks: readers evict each other
    // One record per thread. Only that thread changes mismatches, and the test reads it after the
    // thread has ended, so a plain int is enough.
    struct Reader {
        const wchar_t* name;
        HANDLE thread = nullptr;
        int mismatches = 0;
    };
    Reader readers[] = {
        {L"MapInfo.txt"}, {L"Level0\\Streets.rid"}, {L"runs.bin"}, {L"Level0\\Streets.dat"}};
    // The lambda captures nothing, which lets it convert to the function pointer CreateThread
    // expects; its data comes in through the parameter.
    auto body = [](LPVOID p) -> DWORD {
        auto* r = static_cast<Reader*>(p);
        const Bytes expected = SampleFile(r->name);
        for (int round = 0; round < 20; ++round) {
            // Opening anew in each round gives the reader a position of its own starting at 0. If
            // the open fails, the SfsClose below merely refuses the invalid handle.
            const HANDLE h = OpenRead(InMaps(r->name));
            if (h == INVALID_HANDLE_VALUE || ReadAll(h, 4000) != expected) {
                ++r->mismatches;
            }
            SfsClose(h);
        }
        return 0;
    };
    for (auto& r : readers) {
        DWORD id = 0;
        r.thread = CreateThread(nullptr, 0, body, &r, 0, &id);
        ASSERT_NE(r.thread, nullptr);
    }
    for (auto& r : readers) {
        ASSERT_EQ(WaitForSingleObject(r.thread, 60000), WAIT_OBJECT_0);
        CloseHandle(r.thread);
        // The message takes the first 8 characters of the name, which is the full length of the
        // shortest one, "runs.bin". A shorter name in the table would be read past its end.
        EXPECT_EQ(r.mismatches, 0) << "reader of " << std::string(r.name, r.name + 8);
    }
}

TEST_F(SfsContainerTest, NamesAreFoundWhateverTheirCase) {
    ASSERT_TRUE(MountSample(SampleWriter().Build()));
    const wchar_t* spellings[] = {L"\\STORAGE CARD\\MAPS\\MAPINFO.TXT",
                                  L"\\storage card\\maps\\mapinfo.txt",
                                  L"\\Storage Card\\Maps\\LEVEL0\\streets.RID"};
    for (const wchar_t* path : spellings) {
        const HANDLE h = OpenRead(path);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << LastSfsError();
        // Seeking by 0 from the end returns the size, which identifies the entry that was found:
        // 700 bytes for MapInfo.txt and 80000 for Streets.rid.
        const std::uint32_t size = SfsSeek(h, 0, nullptr, 2);
        EXPECT_TRUE(size == 700u || size == 80000u);
        SfsClose(h);
    }
}

// Origin 0 counts from the start, 1 from the current position and 2 from the end. With 700 bytes,
// -10 from the end gives 690. The position 700 itself is allowed, one past the last byte.
TEST_F(SfsContainerTest, SeekStaysInsideTheFile) {
    ASSERT_TRUE(MountSample(SampleWriter().Build()));
    const HANDLE h = OpenRead(InMaps(L"MapInfo.txt"));
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(SfsSeek(h, 100, nullptr, 0), 100u);
    EXPECT_EQ(SfsSeek(h, 50, nullptr, 1), 150u);
    EXPECT_EQ(SfsSeek(h, -10, nullptr, 2), 690u);
    EXPECT_EQ(SfsSeek(h, 0, nullptr, 2), 700u);

    struct Case {
        std::int32_t distance;
        std::uint32_t origin;
    };
    // These rely on the position 700 left by the last seek above: -701 from there would be -1. The
    // others would land at 701, -1 and 701, and origin 3 is not accepted.
    const Case refused[] = {{701, 0}, {-1, 0}, {1, 2}, {-701, 1}, {0, 3}};
    for (const auto& c : refused) {
        ClearError();
        EXPECT_EQ(SfsSeek(h, c.distance, nullptr, c.origin), 0xFFFFFFFFu);
        EXPECT_EQ(LastSfsError(), SFS_ERR_Seek);
        EXPECT_EQ(SfsSeek(h, 0, nullptr, 1), 700u) << "position unchanged";
    }

    // At the end a read succeeds with nothing.
    std::uint8_t byte = 0;
    // The 99 shows that the read stores a count of 0 itself. Callers recognise the end of a file
    // by that count, since the result is true.
    std::uint32_t got = 99;
    EXPECT_TRUE(SfsRead(h, &byte, 1, &got, nullptr));
    EXPECT_EQ(got, 0u);
    SfsClose(h);
}

// The third handle points to real memory that SfsOpen did not return, so comparing with null and
// INVALID_HANDLE_VALUE is not enough to refuse it. The four calls must agree on the error code,
// and SfsSeek signals failure by 0xFFFFFFFF instead of false.
TEST_F(SfsContainerTest, BadHandlesAreRefused) {
    int notAHandle = 0;
    const HANDLE handles[] = {nullptr, INVALID_HANDLE_VALUE, &notAHandle};
    for (HANDLE h : handles) {
        std::uint8_t buffer[4];
        std::uint32_t got = 0;
        ClearError();
        EXPECT_EQ(SfsSeek(h, 0, nullptr, 0), 0xFFFFFFFFu);
        EXPECT_EQ(LastSfsError(), SFS_ERR_BadHandle);
        ClearError();
        EXPECT_FALSE(SfsRead(h, buffer, 4, &got, nullptr));
        EXPECT_EQ(LastSfsError(), SFS_ERR_BadHandle);
        ClearError();
        EXPECT_FALSE(SfsWrite(h, buffer, 4, &got, nullptr));
        EXPECT_EQ(LastSfsError(), SFS_ERR_BadHandle);
        ClearError();
        EXPECT_FALSE(SfsClose(h));
        EXPECT_EQ(LastSfsError(), SFS_ERR_BadHandle);
    }
}

TEST_F(SfsContainerTest, PathsOutsideTheContainersOpenAsPlainFiles) {
    ASSERT_TRUE(MountSample(SampleWriter().Build()));
    root.WriteHostFile(L"\\Storage Card\\Maps\\loose.txt", std::string("loose bytes"));
    root.WriteHostFile(L"\\Windows\\other.txt", std::string("elsewhere"));
    struct Case {
        const wchar_t* path;
        std::string content;
    };
    // The first file lies under the mount point but is not an entry of the container, so the
    // lookup has to go on to the plain file. The second lies outside the mount point and is
    // spelled in another case.
    const Case cases[] = {{L"\\Storage Card\\Maps\\loose.txt", "loose bytes"},
                          {L"\\windows\\OTHER.txt", "elsewhere"}};
    for (const auto& c : cases) {
        const HANDLE h = OpenRead(c.path);
        ASSERT_NE(h, INVALID_HANDLE_VALUE) << LastSfsError();
        EXPECT_EQ(SfsSeek(h, 0, nullptr, 2), c.content.size());
        EXPECT_EQ(SfsSeek(h, 2, nullptr, 0), 2u);
        // Reading starts at position 2 and goes in steps of 3, so "loose bytes" gives "ose bytes".
        // Seek and read must share one position for plain files as they do for entries.
        const Bytes rest = ReadAll(h, 3);
        EXPECT_EQ(std::string(rest.begin(), rest.end()), c.content.substr(2));
        EXPECT_TRUE(SfsClose(h));
    }
    // A plain file can be created and written through the same calls.
    const HANDLE w =
        SfsOpen(L"\\Storage Card\\new.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(w, INVALID_HANDLE_VALUE);
    std::uint32_t written = 0;
    EXPECT_TRUE(SfsWrite(w, "abc", 3, &written, nullptr));
    EXPECT_EQ(written, 3u);
    EXPECT_TRUE(SfsClose(w));
    EXPECT_EQ(root.ReadHostFile(L"\\Storage Card\\new.txt"), "abc");

    ClearError();
    // A name found neither in the container nor on the card ends as SFS_ERR_Open.
    EXPECT_EQ(OpenRead(L"\\Storage Card\\Maps\\missing.txt"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(LastSfsError(), SFS_ERR_Open);
}

TEST_F(SfsContainerTest, AnEmptyMountPointMatchesEveryPath) {
    WriteContainer(SampleWriter().Build());
    ASSERT_TRUE(SfsMountContainer(ContainerPath, L"", GENERIC_READ, FILE_SHARE_READ, 0));
    const HANDLE h = OpenRead(L"mapinfo.txt");
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(ReadAll(h, 64) == SampleFile(L"MapInfo.txt"));
    SfsClose(h);
    EXPECT_TRUE(SfsUnmount(L""));
}

TEST_F(SfsContainerTest, MountPointsAreUpperCasedWithATrailingBackslash) {
    WriteContainer(SampleWriter().Build());
    // Mounted as "\Maps", opened through "\maps\" and unmounted as "\MAPS\", the three spellings
    // have to meet in one form, "\MAPS\". The second unmount must fail, which shows that the first
    // one really removed the mount.
    ASSERT_TRUE(SfsMountContainer(ContainerPath, L"\\Maps", GENERIC_READ, FILE_SHARE_READ, 0));
    const HANDLE h = OpenRead(L"\\maps\\MapInfo.txt");
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    SfsClose(h);
    EXPECT_TRUE(SfsUnmount(L"\\MAPS\\"));
    ClearError();
    EXPECT_FALSE(SfsUnmount(L"\\maps"));
    EXPECT_EQ(LastSfsError(), SFS_ERR_NotMounted);
}

TEST_F(SfsContainerTest, TheLastMountedContainerIsSearchedFirst) {
    SfsContainerWriter first;
    first.Add(L"shared.txt", Bytes{'1'});
    first.Add(L"only-first.txt", Bytes{'f'});
    SfsContainerWriter second;
    second.Add(L"shared.txt", Bytes{'2'});
    WriteContainer(first.Build(), L"\\Maps\\first.sfs");
    WriteContainer(second.Build(), L"\\Maps\\second.sfs");
    ASSERT_TRUE(SfsMountContainer(L"\\Maps\\first.sfs", L"\\Maps", GENERIC_READ, 1, 0));
    ASSERT_TRUE(SfsMountContainer(L"\\Maps\\second.sfs", L"\\Maps", GENERIC_READ, 1, 0));
    // shared.txt is in both containers and comes from the second. only-first.txt is missing there,
    // so a miss in the newer container must let the search go on to the older one.
    const struct {
        const wchar_t* path;
        std::uint8_t content;
    } cases[] = {{L"\\Maps\\shared.txt", '2'}, {L"\\Maps\\only-first.txt", 'f'}};
    for (const auto& c : cases) {
        const HANDLE h = OpenRead(c.path);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        EXPECT_EQ(ReadAll(h, 8), Bytes{c.content});
        SfsClose(h);
    }
    // Unmounting the folder ends the container mounted last; by path the other one.
    EXPECT_TRUE(SfsUnmount(L"\\Maps"));
    EXPECT_TRUE(SfsUnmountByPath(L"\\maps\\FIRST.sfs"));
    // Both containers are gone by now. A true result here would mean that one of the two calls
    // before had ended nothing.
    EXPECT_FALSE(SfsUnmount(L"\\Maps"));
}

// The second mount reports success although it adds nothing, and the path is compared without
// regard to case. Mounts are not counted: one unmount undoes both calls, and the next one fails.
TEST_F(SfsContainerTest, MountingTheSamePathTwiceMountsOnce) {
    WriteContainer(SampleWriter().Build());
    EXPECT_TRUE(SfsMountContainer(ContainerPath, MountPoint, GENERIC_READ, 1, 0));
    EXPECT_TRUE(
        SfsMountContainer(L"\\STORAGE CARD\\MAPS\\MAP.SFS", MountPoint, GENERIC_READ, 1, 0));
    EXPECT_TRUE(SfsUnmount(MountPoint));
    EXPECT_FALSE(SfsUnmount(MountPoint));
}

TEST_F(SfsContainerTest, MappedContainersReadTheSameBytes) {
    SfsContainerWriter w = SampleWriter();
    w.SetForm(Form::Lzss);
    WriteContainer(w.Build());
    // The last argument is what sets this mount apart from the mounts elsewhere in the suite,
    // which pass 0. The bytes read must not depend on it.
    ASSERT_TRUE(SfsMountContainer(ContainerPath, MountPoint, GENERIC_READ, 1, 3));
    for (const wchar_t* name : SampleNames) {
        const HANDLE h = OpenRead(InMaps(name));
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        EXPECT_TRUE(ReadAll(h, 7000) == SampleFile(name));
        SfsClose(h);
    }
}

// Two files are read in turns of 3000 bytes, so their blocks compete for the one slot and are
// decoded again and again. A read must not rely on its block still being there from the previous
// turn.
TEST_F(SfsContainerTest, ASingleCacheSlotStillServesInterleavedReads) {
    SfsSetCacheSize(1, 0);
    SfsContainerWriter w = SampleWriter();
    w.SetForm(Form::DeflateFixed);
    ASSERT_TRUE(MountSample(w.Build()));
    const HANDLE a = OpenRead(InMaps(L"Level0\\Streets.rid"));
    const HANDLE b = OpenRead(InMaps(L"runs.bin"));
    Bytes gotA;
    Bytes gotB;
    Bytes buffer(3000);
    for (;;) {
        std::uint32_t na = 0;
        std::uint32_t nb = 0;
        ASSERT_TRUE(SfsRead(a, buffer.data(), 3000, &na, nullptr));
        gotA.insert(gotA.end(), buffer.begin(), buffer.begin() + na);
        ASSERT_TRUE(SfsRead(b, buffer.data(), 3000, &nb, nullptr));
        gotB.insert(gotB.end(), buffer.begin(), buffer.begin() + nb);
        // The files differ in length, so the shorter one returns 0 for several rounds, adding
        // nothing, while the longer one is finished.
        if (na == 0 && nb == 0) {
            break;
        }
    }
    EXPECT_TRUE(gotA == SampleFile(L"Level0\\Streets.rid"));
    EXPECT_TRUE(gotB == SampleFile(L"runs.bin"));
    SfsClose(a);
    SfsClose(b);
    // The size set above would stay in force for the layer, so a larger cache is set again: 262144
    // bytes are 8 blocks of 32768.
    SfsSetCacheSize(1, 262144);
}

// The caller owns the result and releases it in two steps: each name with free, then the array
// that held them. The directory entry added here counts as a name like the files, which makes 6.
TEST_F(SfsContainerTest, ListNamesGivesEveryStoredName) {
    SfsContainerWriter w = SampleWriter();
    w.AddDirectory(L"Level0");
    const auto image = w.Build();
    ASSERT_TRUE(MountSample(image));
    char** names = nullptr;
    std::int32_t count = 0;
    ASSERT_TRUE(SfsListNames(L"\\storage card\\maps\\MAP.SFS", &names, &count));
    ASSERT_EQ(count, 6);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::wstring& expected = image.layout.names[static_cast<std::size_t>(i)];
        // The names come back as narrow characters and are widened one by one for the comparison,
        // which works because these names are plain ASCII.
        EXPECT_EQ(std::wstring(names[i], names[i] + std::strlen(names[i])), expected);
        std::free(names[i]);
    }
    std::free(names);
    // The path is looked up among the mounted containers, so one that is not mounted gives false.
    EXPECT_FALSE(SfsListNames(L"\\Storage Card\\Maps\\other.sfs", &names, &count));
}

TEST_F(SfsContainerTest, WritesGoIntoRawBlocksAndNeverGrowAFile) {
    SfsContainerWriter w;
    w.Add(L"table.bin", SfsSampleData::Random(40000, 5));
    w.Add(SfsContainerWriter::Entry{L"locked.bin", Bytes(10, 'x'), 1, 0});
    WriteContainer(w.Build());
    ASSERT_TRUE(SfsMountContainer(ContainerPath, MountPoint, GENERIC_READ | GENERIC_WRITE, 1, 0));
    const HANDLE h = SfsOpen(InMaps(L"table.bin").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // Across the boundary of the first and second block, and past the end of the file.
    const Bytes patch(2000, 0xAB);
    std::uint32_t done = 0;
    // The patch covers 31000 to 33000. Name records push the block boundary below 32768, to 32256
    // with one record of 512 bytes or 31744 with two, and either value lies inside the patch.
    ASSERT_EQ(SfsSeek(h, 31000, nullptr, 0), 31000u);
    ASSERT_TRUE(SfsWrite(h, patch.data(), 2000, &done, nullptr));
    EXPECT_EQ(done, 2000u);
    ASSERT_EQ(SfsSeek(h, -5, nullptr, 2), 39995u);
    // From 39995 only 5 of the 2000 bytes fit. The call still returns true, so a caller has to
    // compare the count with what it asked for; the size stays at 40000.
    ASSERT_TRUE(SfsWrite(h, patch.data(), 2000, &done, nullptr));
    EXPECT_EQ(done, 5u);
    EXPECT_EQ(SfsSeek(h, 0, nullptr, 2), 40000u);
    SfsClose(h);

    ClearError();
    // The container is mounted for writing, yet this entry refuses to be opened for it, so access
    // is also decided per entry.
    EXPECT_EQ(SfsOpen(InMaps(L"locked.bin").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                      nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(LastSfsError(), SFS_ERR_BadAccess);
    ASSERT_TRUE(SfsUnmount(MountPoint));

    // The bytes are in the file: a fresh mount reads them.
    ASSERT_TRUE(SfsMountContainer(ContainerPath, MountPoint, GENERIC_READ, 1, 0));
    // This mount is read-only and comes after an unmount, so the bytes cannot come from the handle
    // that wrote them.
    const HANDLE r = OpenRead(InMaps(L"table.bin"));
    Bytes expected = SfsSampleData::Random(40000, 5);
    // The expected data repeats the two writes: 2000 bytes from 31000, and the last 5 bytes of the
    // file.
    std::fill(expected.begin() + 31000, expected.begin() + 33000, 0xAB);
    std::fill(expected.begin() + 39995, expected.end(), 0xAB);
    EXPECT_TRUE(ReadAll(r, 4096) == expected);
    SfsClose(r);
}

TEST_F(SfsContainerTest, WritesIntoCompressedBlocksAreRefused) {
    SfsContainerWriter w;
    w.SetForm(Form::Lzss);
    w.Add(L"text.txt", SfsSampleData::Text(1000, 6));
    const auto image = w.Build();
    // If the writer had stored the block raw, the write below would be allowed, so the compressed
    // form is confirmed first.
    ASSERT_EQ(image.layout.blockForms[0], Form::Lzss);
    WriteContainer(image);
    ASSERT_TRUE(SfsMountContainer(ContainerPath, MountPoint, GENERIC_READ | GENERIC_WRITE, 1, 0));
    const HANDLE h = SfsOpen(InMaps(L"text.txt").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The 7 shows that a refused write sets the count to 0 instead of leaving it as it was. The
    // position has to stay at 0 too, because the read that follows on the same handle expects the
    // whole text.
    std::uint32_t done = 7;
    ClearError();
    EXPECT_FALSE(SfsWrite(h, "zz", 2, &done, nullptr));
    EXPECT_EQ(LastSfsError(), SFS_ERR_Write);
    EXPECT_EQ(done, 0u);
    // The container is unchanged and the cache does not hold the refused bytes.
    EXPECT_TRUE(ReadAll(h, 100) == SfsSampleData::Text(1000, 6));
    SfsClose(h);
    // Comparing the file with the built image byte by byte also catches a write that changed the
    // container but was hidden by the cache.
    const std::string onDisk = root.ReadHostFile(ContainerPath);
    EXPECT_TRUE(Bytes(onDisk.begin(), onDisk.end()) == image.bytes);
}

TEST_F(SfsContainerTest, ErrorNamesAndRecords) {
    const wchar_t* name = nullptr;
    SfsErrorName(-1, &name);
    EXPECT_STREQ(name, L"SFS_ERR_SmallMem");
    SfsErrorName(-14, &name);
    EXPECT_STREQ(name, L"SFS_ERR_BadHeader");
    SfsErrorName(-19, &name);
    EXPECT_STREQ(name, L"SFS_ERR_NotMounted");
    // 0 and -20 lie just outside the range whose ends, -1 and -19, are tested above, and 5 is
    // positive; such codes get a common name instead of an invalid pointer.
    for (std::int32_t other : {0, -20, 5}) {
        SfsErrorName(other, &name);
        EXPECT_STREQ(name, L"SFS_ERR_Unknown");
    }
    SfsReportError(SFS_ERR_Seek);
    IErrorInfo* info = GetThreadErrorInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetModuleId(), 15u);
    // The negative code is kept as an unsigned 32-bit value: SFS_ERR_Seek is -12, which reads as
    // 0xFFFFFFF4.
    EXPECT_EQ(info->GetErrorCode(), 0xFFFFFFF4u);
    EXPECT_EQ(info->GetSeverity(), 2u);
    EXPECT_STREQ(info->GetText(), L"SFS_ERR_Seek");
    EXPECT_STREQ(info->GetText2(), L"");
    EXPECT_EQ(info->GetNumber(), 0xFFFFFFFFu);
}

} // namespace
} // namespace sfstest
