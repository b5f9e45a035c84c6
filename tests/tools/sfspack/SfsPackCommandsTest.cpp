#include "tools/sfspack/SfsPackCommands.h"

#include "framework/storage/Sfs.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "tools/writers/framework/SfsContainerWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const wchar_t* const kContainer = L"\\Box\\Pack.sfs";

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Everything a command writes to one of its streams.
class Captured {
public:
    Captured() : file_(open_memstream(&data_, &size_)) {}
    ~Captured() {
        std::fclose(file_);
        std::free(data_);
    }
    std::FILE* File() const { return file_; }
    std::string Text() {
        std::fflush(file_);
        return std::string(data_, size_);
    }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};

class SfsPackCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SfsInit()); }

    void WriteContainer(const SfsContainerWriter::Image& image) {
        root.WriteHostFile(kContainer, image.bytes);
    }
    int Extract(Captured& err) { return sfspack::ExtractContainer(kContainer, out, err.File()); }
    std::string Read(const fs::path& path) const {
        return root.ReadHostFile(L"\\" + fs::relative(path, root.Root()).wstring());
    }

    TempDeviceRoot root;
    fs::path out = fs::path(root.HostPath(L"\\Out"));
};

TEST(StoredNameToRelativePathTest, SplitsAtBothSeparatorsAndRefusesUnsafeParts) {
    struct Case {
        const char* name;
        const char* relative; // null: refused
    };
    const Case cases[] = {
        {"top.dat", "top.dat"},  {"a\\b\\c.dat", "a/b/c.dat"},
        {"a/b.dat", "a/b.dat"},  {"a\\b/c.dat", "a/b/c.dat"},
        {"..", nullptr},         {"../x", nullptr},
        {"..\\x", nullptr},      {"a/../../x", nullptr},
        {"a\\../../x", nullptr}, {"a\\..", nullptr},
        {"./a", nullptr},        {"/etc/x", nullptr},
        {"\\x", nullptr},        {"a\\\\b", nullptr},
        {"a\\", nullptr},        {"C:\\x", nullptr},
        {"C:x", nullptr},        {"", nullptr},
    };
    for (const Case& c : cases) {
        fs::path relative;
        std::string why;
        const bool ok = sfspack::StoredNameToRelativePath(c.name, relative, why);
        if (c.relative == nullptr) {
            EXPECT_FALSE(ok) << c.name;
            EXPECT_FALSE(why.empty()) << c.name;
        } else {
            EXPECT_TRUE(ok) << c.name << ": " << why;
            EXPECT_EQ(relative, fs::path(c.relative)) << c.name;
        }
    }
}

TEST_F(SfsPackCommandsTest, ExtractWritesNothingOutsideItsFolder) {
    SfsContainerWriter writer;
    const char* const unsafe[] = {"../x1", "a/../../x2", "a\\../../x3", "..\\x4"};
    for (const char* name : unsafe)
        writer.Add(std::wstring(name, name + std::strlen(name)), Bytes("escaped"));
    // An absolute name would replace the whole target path.
    const std::wstring absolute = L"/" + fs::path(root.Root()).relative_path().wstring() + L"/x5";
    writer.Add(absolute, Bytes("escaped"));
    writer.Add(L"Maps\\Town.map", Bytes("map bytes"));
    writer.Add(L"Voice/Hello.ogg", Bytes("voice"));
    WriteContainer(writer.Build());

    Captured err;
    EXPECT_EQ(Extract(err), 1);
    EXPECT_EQ(Read(out / "Maps" / "Town.map"), "map bytes");
    EXPECT_EQ(Read(out / "Voice" / "Hello.ogg"), "voice");
    for (const char* name : {"x1", "x2", "x3", "x4", "x5"}) {
        EXPECT_FALSE(fs::exists(fs::path(root.Root()) / name)) << name;
        EXPECT_FALSE(fs::exists(out / name)) << name;
    }
    const std::string messages = err.Text();
    for (const char* name : unsafe)
        EXPECT_NE(messages.find(std::string("refused ") + name), std::string::npos) << messages;
}

TEST_F(SfsPackCommandsTest, ExtractDoesNotFollowALinkOutOfItsFolder) {
    SfsContainerWriter writer;
    writer.Add(L"link\\x.dat", Bytes("escaped"));
    WriteContainer(writer.Build());
    root.MakeHostFolder(L"\\Elsewhere");
    fs::create_directories(out);
    fs::create_directory_symlink(root.HostPath(L"\\Elsewhere"), out / "link");

    Captured err;
    EXPECT_EQ(Extract(err), 1);
    EXPECT_FALSE(fs::exists(fs::path(root.HostPath(L"\\Elsewhere")) / "x.dat"));
    EXPECT_NE(err.Text().find("link\\x.dat: it resolves outside"), std::string::npos);
}

TEST_F(SfsPackCommandsTest, EntriesAreReadThroughTheDirectoryNeverAsHostFiles) {
    // Entry 0 keeps the hash of its own name but its name record says "Host.txt", a
    // file that lies loose beside the container: the container's bytes must come out.
    SfsContainerWriter writer;
    writer.Add(L"Stored.txt", Bytes("container bytes"));
    SfsContainerWriter::Image image = writer.Build();
    SfsContainerWriter::ReplaceStoredName(image, 0, "Host.txt");
    WriteContainer(image);
    root.WriteHostFile(L"\\Box\\Host.txt", std::string("host file, much longer than that"));

    Captured list;
    Captured err;
    EXPECT_EQ(sfspack::ListContainer(kContainer, list.File(), err.File()), 0);
    EXPECT_EQ(list.Text(), "        15  Host.txt\n");

    EXPECT_EQ(Extract(err), 0) << err.Text();
    EXPECT_EQ(Read(out / "Host.txt"), "container bytes");
}

TEST_F(SfsPackCommandsTest, ListReadsNoFileData) {
    // The second block holds only file data and cannot be decoded: the listing still
    // shows every declared size, and extracting reports the one file it cannot read.
    SfsContainerWriter writer;
    std::vector<std::uint8_t> big(40000, 0);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<std::uint8_t>(i % 251);
    writer.Add(L"Big.dat", big);
    writer.Add(L"Small.dat", Bytes("small"));
    writer.AddDirectory(L"Empty");
    writer.SetBlockForm(1, SfsContainerWriter::Form::DeflateFixed);
    SfsContainerWriter::Image image = writer.Build();
    ASSERT_EQ(image.layout.blockForms.at(1), SfsContainerWriter::Form::DeflateFixed);
    SfsContainerWriter::Damage(image, SfsContainerWriter::Defect::CorruptDeflateBlock);
    WriteContainer(image);

    Captured list;
    Captured err;
    EXPECT_EQ(sfspack::ListContainer(kContainer, list.File(), err.File()), 0);
    const std::string text = list.Text();
    EXPECT_NE(text.find("     40000  Big.dat\n"), std::string::npos) << text;
    EXPECT_NE(text.find("         5  Small.dat\n"), std::string::npos) << text;
    EXPECT_NE(text.find("    folder  Empty\n"), std::string::npos) << text;

    EXPECT_EQ(Extract(err), 1);
    EXPECT_NE(err.Text().find("skipped Big.dat: it cannot be read from the container"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(out / "Big.dat")); // no partial file
    EXPECT_TRUE(fs::is_directory(out / "Empty"));
}

TEST_F(SfsPackCommandsTest, FileAndFolderOfOneNameGiveAClearError) {
    SfsContainerWriter writer;
    writer.Add(L"a", Bytes("file a"));
    writer.Add(L"a\\b", Bytes("file b"));
    writer.Add(L"c", Bytes("file c"));
    writer.Add(L"c/", Bytes("empty part"));
    WriteContainer(writer.Build());

    Captured err;
    EXPECT_EQ(Extract(err), 1);
    const std::string messages = err.Text();
    EXPECT_NE(messages.find("skipped a: a file and a folder have this name"), std::string::npos)
        << messages;
    EXPECT_EQ(Read(out / "a" / "b"), "file b");
    EXPECT_EQ(Read(out / "c"), "file c");
}

TEST_F(SfsPackCommandsTest, ExtractStreamsFilesOfSeveralBlocksWhole) {
    SfsContainerWriter writer;
    writer.SetForm(SfsContainerWriter::Form::Lzss);
    std::string large(3 * 32768 + 123, '\0');
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>('a' + (i * 7 + i / 300) % 26);
    writer.Add(L"Large.txt", Bytes(large));
    writer.Add(L"Zero.txt", {});
    WriteContainer(writer.Build());

    Captured err;
    EXPECT_EQ(Extract(err), 0) << err.Text();
    EXPECT_EQ(Read(out / "Large.txt"), large);
    EXPECT_TRUE(fs::exists(out / "Zero.txt"));
    EXPECT_EQ(fs::file_size(out / "Zero.txt"), 0u);
}

TEST_F(SfsPackCommandsTest, ControlCharactersOfNamesArePrintedEscaped) {
    SfsContainerWriter writer;
    writer.Add(L"bell\x07\x1B[2Jname.txt", Bytes("x"));
    WriteContainer(writer.Build());
    Captured list;
    Captured err;
    EXPECT_EQ(sfspack::ListContainer(kContainer, list.File(), err.File()), 0);
    EXPECT_EQ(list.Text(), "         1  bell\\x07\\x1B[2Jname.txt\n");
}

TEST_F(SfsPackCommandsTest, ABadContainerIsAClearError) {
    SfsContainerWriter writer;
    writer.Add(L"x", Bytes("x"));
    SfsContainerWriter::Image image = writer.Build();
    SfsContainerWriter::Damage(image, SfsContainerWriter::Defect::WrongMagic);
    WriteContainer(image);
    Captured list;
    Captured err;
    EXPECT_EQ(sfspack::ListContainer(kContainer, list.File(), err.File()), 1);
    EXPECT_EQ(Extract(err), 1);
    EXPECT_NE(err.Text().find("is not a valid container"), std::string::npos);
    EXPECT_EQ(list.Text(), "");
}

} // namespace
