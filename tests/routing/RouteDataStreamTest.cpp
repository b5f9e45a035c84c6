/*
 * Puts the four kinds of RouteDataStream through the same opens, reads, seeks and closes, and then
 * tests where they differ: open modes, refused writes, the buffer of the memory kind and entries
 * of a mounted container. Kinds() holds a factory for each kind, so the shared tests start with a
 * new, closed stream each time and open it through OpenRouteDataStream. The content is 16 bytes
 * long and the character at offset n is the hex digit n, so the bytes read tell the position they
 * came from.
 */
#include "routing/RouteDataStream.h"
#include "routing/MemoryRouteDataStream.h"
#include "routing/SfsRouteDataStream.h"
#include "routing/StdioRouteDataStream.h"
#include "routing/Win32RouteDataStream.h"

#include "framework/storage/SfsMount.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/framework/SfsContainerWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The name goes into the trace, so that a failure inside a loop tells which kind it belongs to.
struct Kind {
    const char* name;
    // Each lambda returns a unique_ptr to its own class, which std::function converts to the base
    // type. The caller owns the stream.
    std::function<std::unique_ptr<RouteDataStream>()> make;
};

const std::vector<Kind>& Kinds() {
    // Built at the first call and kept to the end of the process, so the returned reference stays
    // valid.
    static const std::vector<Kind> kinds = {
        {"win32", [] { return std::make_unique<Win32RouteDataStream>(); }},
        {"stdio", [] { return std::make_unique<StdioRouteDataStream>(); }},
        {"sfs", [] { return std::make_unique<SfsRouteDataStream>(); }},
        {"memory", [] { return std::make_unique<MemoryRouteDataStream>(); }},
    };
    return kinds;
}

const std::string kContent = "0123456789abcdef";

} // namespace

// No container is mounted here, so the container kind has to read a plain file like the others.
TEST(RouteDataStreamTest, EveryKindReadsSeeksAndTellsTheSize) {
    TempDeviceRoot root;
    root.WriteHostFile(L"\\Maps\\data.bin", kContent);
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<RouteDataStream> stream = kind.make();
        // The file was written as \Maps\data.bin, so a stream must find it whatever the case of
        // the letters.
        ASSERT_TRUE(OpenRouteDataStream(*stream, L"\\maps\\DATA.BIN", 0));
        char bytes[8] = {};
        EXPECT_TRUE(stream->Read(bytes, 4));
        EXPECT_EQ(std::string(bytes, 4), "0123");
        EXPECT_EQ(stream->Tell(), 4u);
        // The read left the position at 4, and two further on is 6, where "67" stands.
        stream->Seek(2, RouteDataStream::kOriginCurrent);
        EXPECT_TRUE(stream->Read(bytes, 2));
        EXPECT_EQ(std::string(bytes, 2), "67");
        // Six bytes from offset 10 end exactly at the size of 16, which must still count as a full
        // read.
        stream->Seek(10, RouteDataStream::kOriginBegin);
        EXPECT_TRUE(stream->Read(bytes, 6));
        EXPECT_EQ(std::string(bytes, 6), "abcdef");
        // The size from a seek to the end: every kind tells the real size.
        stream->Seek(0, RouteDataStream::kOriginEnd);
        EXPECT_EQ(stream->Tell(), kContent.size());
        stream->Seek(0, RouteDataStream::kOriginBegin);
        // Two reads of 8 use up the 16 bytes, so nothing is left for the third read of one byte.
        EXPECT_FALSE(stream->Read(bytes, 8) && stream->Read(bytes, 8) && stream->Read(bytes, 1))
            << "a read past the end fails";
        EXPECT_TRUE(stream->Close());
        EXPECT_FALSE(stream->IsOpen());
    }
}

// ReadAt moves the position of the stream: after 3 bytes at offset 12 it stands at 15. Code that
// mixes both kinds of reading cannot count on its old position.
TEST(RouteDataStreamTest, EveryKindReadsAtAnOffsetAndGoesOnFromThere) {
    TempDeviceRoot root;
    root.WriteHostFile(L"\\Maps\\data.bin", kContent);
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<RouteDataStream> stream = kind.make();
        ASSERT_TRUE(OpenRouteDataStream(*stream, L"\\maps\\DATA.BIN", 0));
        char bytes[8] = {};
        EXPECT_TRUE(stream->ReadAt(12, bytes, 3));
        EXPECT_EQ(std::string(bytes, 3), "cde");
        EXPECT_EQ(stream->Tell(), 15u);
        EXPECT_TRUE(stream->ReadAt(3, bytes, 2));
        EXPECT_EQ(std::string(bytes, 2), "34");
        EXPECT_TRUE(stream->Read(bytes, 2));
        EXPECT_EQ(std::string(bytes, 2), "56")
            << "a read goes on after the bytes read at an offset";
        // "56" ended at 7, so one step on leads to offset 8.
        stream->Seek(1, RouteDataStream::kOriginCurrent);
        EXPECT_TRUE(stream->Read(bytes, 1));
        EXPECT_EQ(bytes[0], '8');
        // 14 + 3 = 17 is one more than the content has, and part of the bytes is not enough for
        // success.
        EXPECT_FALSE(stream->ReadAt(14, bytes, 3)) << "a read over the end fails";
        EXPECT_FALSE(stream->ReadAt(16, bytes, 1)) << "a read at the end fails";
        // A failed read must not spoil the stream for the next one, for example through an
        // end-of-file state that stays set.
        EXPECT_TRUE(stream->ReadAt(0, bytes, 1));
        EXPECT_EQ(bytes[0], '0');
    }
}

TEST(RouteDataStreamTest, MissingFilesLeaveEveryKindClosed) {
    TempDeviceRoot root;
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<RouteDataStream> stream = kind.make();
        EXPECT_FALSE(OpenRouteDataStream(*stream, L"\\Maps\\none.bin", 0));
        EXPECT_FALSE(stream->IsOpen());
        // Closing a stream that never opened counts as success, so callers need not ask IsOpen
        // first.
        EXPECT_TRUE(stream->Close());
    }
}

TEST(RouteDataStreamTest, OpenModesOfTheWritableKinds) {
    TempDeviceRoot root;
    struct Case {
        std::uint32_t mode;
        bool createsMissing; // opens a missing file (making it)
    };
    // For the Win32 kind, modes 1, 2 and 4 create a missing file, while 3, 5 and 6 leave the
    // stream closed.
    const Case cases[] = {{1, true}, {2, true}, {3, false}, {4, true}, {5, false}, {6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Win32RouteDataStream win32;
        // Each mode gets its own file name, or a file made by one mode would be found by the next.
        const std::wstring path = L"\\w" + std::to_wstring(c.mode) + L".bin";
        win32.Open(path.c_str(), c.mode);
        EXPECT_EQ(win32.IsOpen(), c.createsMissing);
        win32.Close();
    }
    // stdio: mode 2 creates the file when "r+b" fails; modes 3 and 5 truncate ("w+b").
    StdioRouteDataStream stdio;
    stdio.Open(L"\\s2.bin", 2);
    ASSERT_TRUE(stdio.IsOpen());
    EXPECT_TRUE(stdio.Write("xyz", 3));
    stdio.Close();
    EXPECT_EQ(root.ReadHostFile(L"\\s2.bin"), "xyz");
    stdio.Open(L"\\s2.bin", 2);
    char bytes[3] = {};
    EXPECT_TRUE(stdio.Read(bytes, 3)) << "mode 2 keeps an existing file";
    stdio.Close();
    // Nothing is written this time, so the empty file read back below comes from the opening
    // alone.
    stdio.Open(L"\\s2.bin", 3);
    EXPECT_TRUE(stdio.IsOpen());
    stdio.Close();
    EXPECT_EQ(root.ReadHostFile(L"\\s2.bin"), "");
    // The file exists by now, so it is the mode that keeps this stream closed.
    stdio.Open(L"\\s2.bin", 6);
    EXPECT_FALSE(stdio.IsOpen());

    // Delete on close: the file is gone once the stream is closed.
    root.WriteHostFile(L"\\scratch.bin", kContent);
    Win32RouteDataStream scratch;
    // Mode 4 keeps the content of an existing file until the close, as the read of 3 bytes shows.
    scratch.Open(L"\\scratch.bin", 4);
    ASSERT_TRUE(scratch.IsOpen());
    EXPECT_TRUE(scratch.Read(bytes, 3));
    scratch.Close();
    EXPECT_FALSE(root.HostFileExists(L"\\scratch.bin"));
}

TEST(RouteDataStreamTest, ReadOnlyKindsRefuseWrites) {
    TempDeviceRoot root;
    root.WriteHostFile(L"\\data.bin", kContent);
    SfsRouteDataStream sfs;
    MemoryRouteDataStream memory;
    // The casts give both pointers one common type, which the braced list needs.
    for (RouteDataStream* stream :
         {static_cast<RouteDataStream*>(&sfs), static_cast<RouteDataStream*>(&memory)}) {
        // Mode 2 lets the stdio kind write, but these two kinds open in it and still refuse the
        // write.
        ASSERT_TRUE(OpenRouteDataStream(*stream, L"\\data.bin", 2)) << "the mode is ignored";
        EXPECT_FALSE(stream->Write("x", 1));
    }
    EXPECT_EQ(root.ReadHostFile(L"\\data.bin"), kContent);
}

TEST(RouteDataStreamTest, MemoryStreamHoldsTheContentWithATrailingZero) {
    TempDeviceRoot root;
    root.WriteHostFile(L"\\data.bin", kContent);
    MemoryRouteDataStream stream;
    ASSERT_TRUE(OpenRouteDataStream(stream, L"\\data.bin", 0));
    ASSERT_NE(stream.GetBuffer(), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.GetBuffer()), kContent.size()),
              kContent);
    EXPECT_EQ(stream.GetBuffer()[kContent.size()], 0) << "one zero byte after the content";
    // The size leaves out the added zero: 16, not 17.
    EXPECT_EQ(stream.Size(), kContent.size());

    // Origin "end" counts the offset backwards from the end.
    stream.Seek(3, RouteDataStream::kOriginEnd);
    // 3 back from 16 is offset 13, so the read takes the last three characters.
    char bytes[4] = {};
    EXPECT_TRUE(stream.Read(bytes, 3));
    EXPECT_EQ(std::string(bytes, 3), "def");
    // A read that would pass the end copies nothing and fails; the position stays.
    stream.Seek(14, RouteDataStream::kOriginBegin);
    // A marker that would be overwritten if the failed read copied even one byte.
    bytes[0] = 'q';
    EXPECT_FALSE(stream.Read(bytes, 3));
    EXPECT_EQ(bytes[0], 'q');
    EXPECT_EQ(stream.Tell(), 14u);
    // A position outside the content reports the stream closed until a seek brings it back.
    stream.Seek(-20, RouteDataStream::kOriginCurrent);
    // 14 - 20 = -6 lies before the content. The buffer is kept, so the seek to 0 below needs no
    // new opening.
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_FALSE(stream.Read(bytes, 1));
    stream.Seek(0, RouteDataStream::kOriginBegin);
    EXPECT_TRUE(stream.IsOpen());
    stream.Close();
    // The buffer goes with the close, so callers must not keep a pointer to it.
    EXPECT_EQ(stream.GetBuffer(), nullptr);
}

// Entries of a mounted container appear in the folder of the container file: Net0.dat inside
// \Maps\Town.map is opened as \Maps\Net0.dat.
TEST(RouteDataStreamTest, ContainerEntriesOpenThroughTheContainerKinds) {
    TempDeviceRoot root;
    SfsContainerWriter writer;
    writer.Add(L"Net0.dat", std::vector<std::uint8_t>(kContent.begin(), kContent.end()));
    root.WriteHostFile(L"\\Maps\\Town.map", writer.Build().bytes);
    SfsMount mount;
    ASSERT_TRUE(mount.Mount(L"\\Maps\\Town.map"));
    for (bool memory : {false, true}) {
        std::unique_ptr<RouteDataStream> stream;
        if (memory) {
            stream = std::make_unique<MemoryRouteDataStream>();
            // The result can be left aside because IsOpen is checked below for both ways of
            // opening.
            OpenRouteDataStream(*stream, L"\\Maps\\Net0.dat", 0);
        } else {
            stream = CreateRouteDataStream(L"\\Maps\\Net0.dat", 0, true);
        }
        ASSERT_TRUE(stream && stream->IsOpen()) << memory;
        stream->Seek(0, RouteDataStream::kOriginEnd);
        EXPECT_EQ(stream->Tell(), kContent.size()) << memory;
        stream->Seek(4, RouteDataStream::kOriginBegin);
        char bytes[2] = {};
        EXPECT_TRUE(stream->Read(bytes, 2));
        EXPECT_EQ(std::string(bytes, 2), "45");
    }
    // The Win32 kind sees only the container file itself.
    std::unique_ptr<RouteDataStream> plain = CreateRouteDataStream(L"\\Maps\\Net0.dat", 0, false);
    // CreateRouteDataStream hands back a stream even when the opening failed, so callers have to
    // check IsOpen and not just the pointer.
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->IsOpen());
    // The streams of the loop are destroyed by now, so none of them still has an entry of the
    // container open.
    EXPECT_TRUE(mount.UnmountAll());
}
