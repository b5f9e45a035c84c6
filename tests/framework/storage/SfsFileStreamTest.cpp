#include "framework/storage/SfsFileStream.h"

#include "framework/storage/FileModes.h"
#include "framework/storage/SfsFileApi.h"
#include "framework/storage/SfsMount.h"
#include "framework/storage/Win32FileStream.h"
#include "tests/framework/storage/SfsFixture.h"
#include "tests/support/platform/FreshProcess.h"

#include <algorithm>
#include <memory>

namespace sfstest {
namespace {

// Mode indexes: read access, read sharing, open existing, random access.
constexpr std::uint32_t Read = 0, ShareRead = 1, Existing = 2, Random = 2;

class SfsFileStreamTest : public ::testing::Test {
protected:
    TempDeviceRoot root;
};

Bytes ReadStream(FileStream& s, std::uint32_t chunk) {
    Bytes all;
    Bytes buffer(chunk);
    while (const std::uint32_t n = s.Read(buffer.data(), chunk)) {
        all.insert(all.end(), buffer.begin(), buffer.begin() + n);
    }
    return all;
}

Bytes ReadAt(FileStream& s, std::int32_t offset, std::uint32_t origin, std::uint32_t count) {
    Bytes buffer(count);
    if (s.Seek(offset, origin) == 0xFFFFFFFFu) {
        return {};
    }
    buffer.resize(s.Read(buffer.data(), count));
    return buffer;
}

Bytes Slice(const Bytes& data, std::size_t from, std::size_t count) {
    from = std::min(from, data.size());
    count = std::min(count, data.size() - from);
    return Bytes(data.begin() + static_cast<std::ptrdiff_t>(from),
                 data.begin() + static_cast<std::ptrdiff_t>(from + count));
}

TEST_F(SfsFileStreamTest, PackedFolderReadsBackThroughStreamsInEveryForm) {
    // The folder to pack: files larger than a block, in a sub-folder too.
    const std::pair<std::wstring, Bytes> files[] = {
        {L"MapInfo.txt", SfsSampleData::Text(900, 1)},
        {L"Level0\\Streets.rid", SfsSampleData::Text(100000, 2)},
        {L"Level0\\Points.dat", SfsSampleData::Random(70000, 3)},
        {L"Level1\\Runs.nam", SfsSampleData::Runs(33000, 4)},
    };
    for (const auto& [name, data] : files) {
        root.WriteHostFile(L"\\Source\\" + name, data);
    }
    const Form forms[] = {Form::Raw, Form::Lzss, Form::DeflateStored, Form::DeflateFixed,
                          Form::DeflateDynamic};
    for (Form form : forms) {
        SfsContainerWriter w;
        w.AddFolder(root.HostPath(L"\\Source"));
        w.SetForm(form);
        root.WriteHostFile(L"\\Storage Card\\Maps\\packed.map", w.Build().bytes);
        SfsMount mount(L"\\Storage Card\\Maps\\packed.map");
        ASSERT_TRUE(mount.IsMounted(L"")) << static_cast<int>(form);

        for (const auto& [name, data] : files) {
            SfsFileStream s;
            ASSERT_TRUE(s.Open((L"\\Storage Card\\Maps\\" + name).c_str(), Read, ShareRead,
                               Existing, Random))
                << static_cast<int>(form);
            EXPECT_EQ(s.GetSize(), data.size());
            EXPECT_TRUE(ReadStream(s, 10000) == data);
            // Seeks from the three origins, each read crossing a block boundary where
            // the file has one.
            const std::uint32_t size = static_cast<std::uint32_t>(data.size());
            EXPECT_TRUE(ReadAt(s, 32000, 0, 2000) == Slice(data, 32000, 2000));
            const std::uint32_t here = s.Seek(0, 1);
            EXPECT_TRUE(ReadAt(s, -500, 1, 1500) == Slice(data, here - 500, 1500));
            EXPECT_TRUE(ReadAt(s, -static_cast<std::int32_t>(size / 2), 2, size) ==
                        Slice(data, size - size / 2, size));
            EXPECT_EQ(s.Seek(0, 1), size);
            EXPECT_TRUE(s.Close());
        }
    }
}

TEST_F(SfsFileStreamTest, StreamOperationsOnAContainerFile) {
    SfsContainerWriter w;
    w.Add(L"data.bin", SfsSampleData::Random(50000, 7));
    root.WriteHostFile(L"\\Maps\\c.sfs", w.Build().bytes);
    SfsMount mount(L"\\Maps\\c.sfs");
    SfsFileStream s;
    EXPECT_TRUE(s.Close()) << "nothing to close";
    ASSERT_TRUE(s.Open(L"\\Maps\\data.bin", Read, ShareRead, Existing, 0));
    EXPECT_TRUE(s.IsOpen());
    EXPECT_EQ(s.Seek(1234, 0), 1234u);
    EXPECT_EQ(s.GetSize(), 50000u);
    EXPECT_EQ(s.Seek(0, 1), 1234u) << "GetSize keeps the position";
    EXPECT_EQ(s.Seek(0, 7), 0u) << "an unknown origin counts as the start";
    EXPECT_EQ(s.Seek(50001, 0), 0xFFFFFFFFu);
    EXPECT_FALSE(s.SetSize(10));
    EXPECT_EQ(s.Write("x", 1), 0u) << "the container is mounted read-only";
    EXPECT_TRUE(s.Close());
    EXPECT_FALSE(s.IsOpen());
    EXPECT_TRUE(s.Close());
}

TEST_F(SfsFileStreamTest, OpeningAgainClosesTheOldHandle) {
    SfsContainerWriter w;
    w.Add(L"a.txt", Bytes{'a'});
    w.Add(L"b.txt", Bytes{'b'});
    root.WriteHostFile(L"\\Maps\\c.sfs", w.Build().bytes);
    SfsMount mount(L"\\Maps\\c.sfs");
    {
        SfsFileStream s;
        ASSERT_TRUE(s.Open(L"\\Maps\\a.txt", Read, 0, Existing, 0));
        ASSERT_TRUE(s.Open(L"\\Maps\\b.txt", Read, 0, Existing, 0));
        EXPECT_EQ(ReadStream(s, 4), Bytes{'b'});
        // a.txt was opened sharing nothing: a new open works only if that one is closed.
        SfsFileStream other;
        EXPECT_TRUE(other.Open(L"\\Maps\\a.txt", Read, 0, Existing, 0));
    }
    // Every handle is closed, so the container can be unmounted.
    EXPECT_TRUE(mount.UnmountAll());

    root.WriteHostFile(L"\\plain.txt", std::string("plain"));
    Win32FileStream p;
    ASSERT_TRUE(p.Open(L"\\plain.txt", 2, 0, Existing, 0));
    ASSERT_TRUE(p.Open(L"\\plain.txt", 2, 0, Existing, 0)) << "the first handle shares nothing";
}

TEST_F(SfsFileStreamTest, SfsStreamsNeedTheFirstMount) {
    root.WriteHostFile(L"\\plain.txt", std::string("plain"));
    // Before the process's first mount object the layer is not set up: seen in a fresh
    // run only.
    EXPECT_IN_FRESH_PROCESS([] {
        SfsFileStream first;
        if (first.Open(L"\\plain.txt", Read, ShareRead, Existing, 0)) {
            return 1;
        }
        SfsMount none(nullptr);
        return first.Open(L"\\plain.txt", Read, ShareRead, Existing, 0) ? 0 : 2;
    });
    SfsFileStream s;
    SfsMount none(nullptr);
    ASSERT_TRUE(s.Open(L"\\plain.txt", Read, ShareRead, Existing, 0));
    EXPECT_EQ(s.GetSize(), 5u);
    EXPECT_EQ(ReadAt(s, -3, 2, 10), (Bytes{'a', 'i', 'n'}));
    EXPECT_FALSE(s.SetSize(0));
}

TEST_F(SfsFileStreamTest, PlainFileStream) {
    root.WriteHostFile(L"\\Storage Card\\log.txt", std::string("0123456789"));
    Win32FileStream s;
    EXPECT_TRUE(s.Close());
    EXPECT_FALSE(s.Open(L"\\Storage Card\\missing.txt", Read, ShareRead, Existing, 0));
    ASSERT_TRUE(s.Open(L"\\storage card\\LOG.TXT", 2, 3, Existing, 1));
    EXPECT_EQ(s.GetSize(), 10u);
    EXPECT_EQ(s.Seek(4, 0), 4u);
    EXPECT_EQ(s.Seek(2, 1), 6u);
    EXPECT_EQ(s.Seek(-1, 2), 9u);
    EXPECT_EQ(s.Seek(3, 9), 3u) << "an unknown origin counts as the start";
    EXPECT_EQ(s.Write("ab", 2), 2u);
    EXPECT_TRUE(s.SetSize(7));
    EXPECT_EQ(s.Seek(0, 1), 7u);
    EXPECT_EQ(s.GetSize(), 7u);
    EXPECT_TRUE(s.SetSize(0));
    EXPECT_EQ(s.GetSize(), 0u);
    EXPECT_TRUE(s.Close());
    EXPECT_TRUE(s.Close());
    EXPECT_EQ(root.ReadHostFile(L"\\Storage Card\\log.txt"), "");

    // Creation indexes: 0 new (refused when the file exists), 1 always, 3 open or create.
    EXPECT_FALSE(s.Open(L"\\Storage Card\\log.txt", 1, 0, 0, 0));
    ASSERT_TRUE(s.Open(L"\\Storage Card\\new.txt", 1, 0, 3, 0));
    EXPECT_EQ(s.Write("new", 3), 3u);
    s.Close();
    EXPECT_EQ(root.ReadHostFile(L"\\Storage Card\\new.txt"), "new");
    EXPECT_FALSE(s.Open(L"\\Storage Card\\new.txt", 3, 0, 2, 0)) << "index outside its table";
}

TEST_F(SfsFileStreamTest, ShareIndexThreeAddsDeleteSharingForContainerFiles) {
    FileModes::Values plain{};
    FileModes::Values container{};
    ASSERT_TRUE(FileModes::Resolve(2, 3, 3, 1, false, plain));
    ASSERT_TRUE(FileModes::Resolve(2, 3, 3, 1, true, container));
    EXPECT_EQ(plain.share, 3u);
    EXPECT_EQ(container.share, 7u);
    EXPECT_EQ(plain.access, GENERIC_READ | GENERIC_WRITE);
    EXPECT_EQ(plain.creation, static_cast<std::uint32_t>(OPEN_ALWAYS));
    EXPECT_EQ(plain.flags, static_cast<std::uint32_t>(FILE_FLAG_SEQUENTIAL_SCAN));

    // In a container the share modes of two opens must be equal: 7 and 3 differ.
    SfsContainerWriter w;
    w.Add(L"f.bin", Bytes(10, 1));
    root.WriteHostFile(L"\\Maps\\c.sfs", w.Build().bytes);
    SfsMount mount(L"\\Maps\\c.sfs");
    SfsFileStream first;
    SfsFileStream second;
    ASSERT_TRUE(first.Open(L"\\Maps\\f.bin", Read, 3, Existing, 0));
    EXPECT_FALSE(second.Open(L"\\Maps\\f.bin", Read, 2, Existing, 0));
    EXPECT_TRUE(second.Open(L"\\Maps\\f.bin", Read, 3, Existing, 0));
}

TEST_F(SfsFileStreamTest, RawHandlesThroughTheFileApi) {
    SfsContainerWriter w;
    w.Add(L"f.bin", SfsSampleData::Text(40000, 8));
    root.WriteHostFile(L"\\Maps\\c.sfs", w.Build().bytes);
    SfsMount mount(L"\\Maps\\c.sfs");
    SfsHandle h;
    h.Reset(SfsFileApi::Open(L"\\Maps\\F.BIN", GENERIC_READ, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(h.IsOpen());
    EXPECT_EQ(h.Seek(100, 5), 100u);
    EXPECT_EQ(SfsFileApi::GetSize(h), 40000u);
    EXPECT_EQ(h.Seek(0, 1), 100u);
    std::uint8_t buffer[10];
    std::uint32_t got = 0;
    EXPECT_TRUE(SfsFileApi::Read(h.Get(), buffer, 10, &got, nullptr));
    EXPECT_EQ(got, 10u);
    EXPECT_TRUE(SfsFileApi::Close(h));
    EXPECT_FALSE(h.IsOpen());
    EXPECT_TRUE(SfsFileApi::Close(h));
}

} // namespace
} // namespace sfstest
