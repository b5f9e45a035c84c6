/*
 * Runs the updater's dialog against a PC and a device that are both folders of the host, and
 * compares the device's program, the message boxes and the progress afterwards. The fixture
 * redirects the platform layer to these folders and catches each message box in a list, so DoModal
 * runs without a user. A test first writes the program and its digest or sets a fault, then runs
 * the dialog, then reads the results. The platform settings outlive a single test, so TearDown has
 * to take them back.
 */
#include "updater/CUpdaterDialog.h"

#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "platform/modules/Modules.h"
#include "platform/resources/DialogTemplates.h"
#include "platform/resources/Resources.h"
#include "platform/user/MessageBox.h"
#include "tests/support/ThreadedSuite.h"
#include "tests/support/platform/RegistryFileWriter.h"
#include "tests/support/platform/SourceTree.h"
#include "tests/support/platform/TempDeviceRoot.h"
#include "updater/CUpdaterApp.h"
#include "updater/Sha256.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const wchar_t* kProgramFolder = L"\\Lumbrak";
// Relative to the device's folder on the host, hence the forward slashes; the PC's paths are
// device paths with backslashes.
constexpr const char* kDeviceProgram = "Mounted Volume/Vesk/ruvato/ruvato.exe";

struct Box {
    std::wstring text;
    UINT type;
};

// The second term keeps the chunks of a program different. With i * 7 alone the pattern would
// repeat every 256 bytes and all chunks would be alike; with it the bytes at 0, 16384 and 32768
// are 0, 65 and 130. A chunk that is lost, doubled or out of order therefore shows in the
// comparison.
std::string Bytes(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

std::wstring SystemText(DWORD error) {
    WCHAR text[512] = {};
    // No arguments are passed, so placeholders in a system text have to be left as they are. When
    // there is no text for the error, the zeroed buffer gives an empty string.
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                   text, 512, nullptr);
    return text;
}

std::wstring String(UINT id) {
    WCHAR text[1024] = {};
    // The null module is the one SetUp loads the string table for. An unknown id gives an empty
    // string.
    LoadStringW(nullptr, id, text, 1024);
    return text;
}

// The PC with the updater and the program beside it, ActiveSync's key in its registry, and
// a connected device whose program folder holds an older program.
class CUpdaterDialogTest : public ::testing::Test {
protected:
    // A failed ASSERT in here skips the test's body, but TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(platform::LoadStringTableFile(
            nullptr, test_support::SourceTreePath("updater/resources/Lumbrak.strings").string()));
        ASSERT_TRUE(platform::LoadDialogTemplateFile(
            nullptr, test_support::SourceTreePath("updater/resources/Lumbrak.dialogs").string()));
        // The empty name writes the key's default value.
        RegistryFileWriter()
            .Key(std::wstring(L"HKEY_LOCAL_MACHINE\\") + CUpdaterDialog::kActiveSyncKey)
            .String(L"", L"C:\\Program Files\\ActiveSync\\CEAPPMGR.EXE")
            .WriteTo(pc_);
        // The updater's own path decides which folder counts as beside it; WriteProgram puts its
        // files into the same one.
        platform::SetModuleFileName((std::wstring(kProgramFolder) + L"\\Lumbrak.exe").c_str());
        // The device's folder is a sibling of the PC's root: a root named x gives x-device. It
        // lies outside that root, so TearDown removes it separately.
        device_ = fs::path(pc_.Root()).parent_path() /
                  (fs::path(pc_.Root()).filename().string() + "-device");
        // The folder has to exist before WriteDevice, since opening a stream creates a file but no
        // folders.
        fs::create_directories(device_ / fs::path(kDeviceProgram).parent_path());
        WriteDevice(kDeviceProgram, "the old program");
        platform::SetRemoteDeviceFolder(device_.string());
        // The handler answers at once, so no box waits for a user. It holds a pointer to the
        // fixture and must be taken out before the fixture goes.
        platform::SetMessageBoxHandler([this](LPCWSTR text, LPCWSTR caption, UINT type) {
            EXPECT_STREQ(caption, CUpdaterDialog::kTitle);
            boxes_.push_back(Box{text, type});
            return IDOK;
        });
    }

    // The fault and the missing library are reset here as well as in the tests, because a failed
    // ASSERT leaves a test before its own reset.
    void TearDown() override {
        platform::SetMessageBoxHandler({});
        platform::SetRemoteDeviceFolder("");
        platform::SetRemoteDeviceFault("", 0);
        platform::SetRemoteWriteObserver({});
        platform::SetModuleUnavailable(Rapi::kLibraryPath, false);
        platform::SetModuleFileName(L"\\Storage Card\\Ruvato\\ruvato.exe");
        platform::RemoveStringTable(nullptr);
        platform::RemoveDialogTemplates(nullptr);
        fs::remove_all(device_);
    }

    // The program beside the updater, with the digest the build writes (or another one).
    void WriteProgram(const std::string& bytes, const std::string& digestOf) {
        const std::wstring program = std::wstring(kProgramFolder) + L"\\ruvato.exe";
        pc_.WriteHostFile(program, bytes);
        Sha256 digest;
        digest.Update(digestOf.data(), digestOf.size());
        // The layout is that of sha256sum: the digest in hex, two spaces, the file name. Passing
        // other bytes as digestOf gives a well-formed file that does not match the program.
        pc_.WriteHostFile(program + L".sha256", digest.FinishHex() + "  ruvato.exe\n");
    }

    void WriteDevice(const std::string& path, const std::string& bytes) const {
        // The temporary stream is closed at the end of the statement, so the file is complete when
        // the dialog reads it. An existing file is replaced.
        std::ofstream(device_ / path, std::ios::binary) << bytes;
    }

    std::string ReadDevice(const std::string& path) const {
        std::ifstream in(device_ / path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // The state of the input stream tells only whether the file opened, as the bytes are taken
        // from its buffer. A missing file thus gives "-" and an empty one "", which the copy of
        // zero bytes relies on.
        return in ? text.str() : "-";
    }

    // The files of the device's program folder.
    std::vector<std::string> ProgramFolder() const {
        std::vector<std::string> names;
        for (const auto& entry :
             fs::directory_iterator(device_ / fs::path(kDeviceProgram).parent_path()))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no particular order; sorting makes the names comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDeviceRoot pc_;
    fs::path device_;
    // The handler only appends, so a test with several runs clears the list before each.
    std::vector<Box> boxes_;
};

RUVATO_THREADED_SUITE(CUpdaterDialogTest);

TEST_F(CUpdaterDialogTest, CopiesTheProgramInChunksWithItsProgress) {
    struct Case {
        std::size_t size;
        int progress;
        int maximum;
    };
    // The figures fit steps of 16384 bytes and a maximum of size / 16384 + 1. 32768 bytes take 2
    // steps of 3, so an exact multiple ends one short of the maximum; one byte more takes a third
    // step and reaches it. An empty program takes none, and its maximum is still 1.
    for (const Case& c : {Case{0, 0, 1}, Case{32768, 2, 3}, Case{32769, 3, 3}}) {
        const std::string program = Bytes(c.size);
        WriteProgram(program, program);
        boxes_.clear();
        CUpdaterDialog dialog;
        EXPECT_EQ(dialog.DoModal(), IDOK) << c.size;
        // Compared inside EXPECT_TRUE, so a mismatch prints the size and not the whole program.
        EXPECT_TRUE(ReadDevice(kDeviceProgram) == program) << c.size;
        // No digest and no partly written file may stay beside the program.
        EXPECT_EQ(ProgramFolder(), std::vector<std::string>{"ruvato.exe"}) << c.size;
        // The device's store keeps no permission bits: the program copied onto it runs.
        EXPECT_NE(fs::status(device_ / kDeviceProgram).permissions() & fs::perms::owner_exec,
                  fs::perms::none)
            << c.size;
        EXPECT_EQ(dialog.FinalProgress(), c.progress) << c.size;
        EXPECT_EQ(dialog.FinalProgressMaximum(), c.maximum) << c.size;
        // Fatal, because the next lines index the list.
        ASSERT_EQ(boxes_.size(), 1u) << c.size;
        EXPECT_EQ(boxes_[0].text, L"The files have been copied successfully. ");
        EXPECT_EQ(boxes_[0].type, MB_TOPMOST | MB_ICONINFORMATION);
    }
}

// Every failure shows its box and leaves the device's program as it was.
TEST_F(CUpdaterDialogTest, FailuresShowTheirMessageAndKeepTheOldProgram) {
    struct Case {
        const char* what;
        const char* failingCall; // a call of the remote API that fails, or null
        int callsBefore;         // calls of it that succeed first
        DWORD error;
        bool programMissing;
        bool digestWrong;
        std::wstring text;
        UINT icon;
    };
    // Three write errors have a system text, where an invalid handle is reported as a missing
    // medium; any other, such as access denied here, gives the general sentence. Only the missing
    // device shows the information icon.
    const Case cases[] = {
        {"an invalid handle", "CeWriteFile", 1, ERROR_INVALID_HANDLE, false, false,
         SystemText(ERROR_NO_MEDIA_IN_DRIVE), MB_ICONERROR},
        {"write protected", "CeWriteFile", 1, ERROR_WRITE_PROTECT, false, false,
         SystemText(ERROR_WRITE_PROTECT), MB_ICONERROR},
        {"a full device", "CeWriteFile", 2, ERROR_DISK_FULL, false, false,
         SystemText(ERROR_DISK_FULL), MB_ICONERROR},
        {"another error", "CeWriteFile", 0, ERROR_ACCESS_DENIED, false, false,
         L"An error occurred.", MB_ICONERROR},
        {"no device", "CeGetStoreInformation", 0, ERROR_DEVICE_NOT_CONNECTED, false, false,
         String(CUpdaterDialog::kNotDetectedBase + 1), MB_ICONINFORMATION},
        {"no program beside the updater", nullptr, 0, 0, true, false,
         SystemText(ERROR_FILE_NOT_FOUND), MB_ICONERROR},
        {"a program not matching its digest", nullptr, 0, 0, false, true, L"An error occurred.",
         MB_ICONERROR},
    };
    for (const Case& c : cases) {
        // Three chunks let a fault after one or two writes strike when part of the new program is
        // already on the device.
        const std::string program = Bytes(3 * CUpdaterDialog::kChunkSize);
        WriteProgram(program, c.digestWrong ? "something else" : program);
        // Only the program goes; its digest stays. The next case writes both again.
        if (c.programMissing)
            DeleteFileW(L"\\Lumbrak\\ruvato.exe");
        if (c.failingCall != nullptr)
            platform::SetRemoteDeviceFault(c.failingCall, c.error, c.callsBefore);
        boxes_.clear();
        CUpdaterDialog dialog;
        dialog.DoModal();
        EXPECT_TRUE(ReadDevice(kDeviceProgram) == "the old program") << c.what;
        EXPECT_EQ(ProgramFolder(), std::vector<std::string>{"ruvato.exe"}) << c.what;
        ASSERT_EQ(boxes_.size(), 1u) << c.what;
        EXPECT_EQ(boxes_[0].text, c.text) << c.what;
        EXPECT_EQ(boxes_[0].type, MB_TOPMOST | c.icon) << c.what;
        // Without this the cases that name no failing call would run into the fault of the case
        // before.
        platform::SetRemoteDeviceFault("", 0);
    }
    // SystemText gives an empty string for an error it has no text for, and two empty strings
    // would compare equal above. This shows that real texts were compared.
    EXPECT_NE(SystemText(ERROR_FILE_NOT_FOUND).find(L"not found"), std::wstring::npos);
}

TEST_F(CUpdaterDialogTest, WithoutActiveSyncItsLibraryOrADeviceNothingIsCopied) {
    struct Case {
        const char* what;
        bool activeSync;
        bool library;
        bool device;
        UINT text;
    };
    // No case writes a program beside the updater, yet the box names ActiveSync or the device:
    // these checks come before the program is looked for.
    const Case cases[] = {
        {"no ActiveSync key", false, true, true, CUpdaterDialog::kActiveSyncBase + 1},
        {"no remote API library", true, false, true, CUpdaterDialog::kActiveSyncBase + 1},
        {"no device folder", true, true, false, CUpdaterDialog::kNotDetectedBase + 1},
    };
    for (const Case& c : cases) {
        TempDeviceRoot pc; // a PC without the fixture's registry
        if (c.activeSync) {
            RegistryFileWriter()
                .Key(std::wstring(L"HKEY_LOCAL_MACHINE\\") + CUpdaterDialog::kActiveSyncKey)
                .String(L"", L"x")
                .WriteTo(pc);
        }
        // Both settings are made in every pass, so a case does not inherit the library or device
        // of the one before.
        platform::SetModuleUnavailable(Rapi::kLibraryPath, !c.library);
        platform::SetRemoteDeviceFolder(c.device ? device_.string() : "");
        boxes_.clear();
        CUpdaterDialog dialog;
        dialog.DoModal();
        ASSERT_EQ(boxes_.size(), 1u) << c.what;
        EXPECT_EQ(boxes_[0].text, String(c.text)) << c.what;
        EXPECT_TRUE(ReadDevice(kDeviceProgram) == "the old program") << c.what;
    }
}

TEST_F(CUpdaterDialogTest, AnAbortInTheMiddleKeepsTheOldProgramAndJoinsTheWorker) {
    // Forty chunks leave 37 to write after the abort, so a worker that went on would be noticed.
    const std::string program = Bytes(40 * CUpdaterDialog::kChunkSize);
    WriteProgram(program, program);
    CUpdaterDialog dialog;
    int writes = 0;
    // The driver presses the abort button while the third chunk is written; the click is
    // handled by the dialog's thread before the worker goes on.
    platform::SetRemoteWriteObserver([&](int count) {
        // Keeps the latest count; a write after the abort would raise it above 3.
        writes = count;
        if (count == 3)
            SendMessageW(dialog.GetSafeHwnd(), WM_COMMAND,
                         MAKELONG(CUpdaterDialog::kAbortId, BN_CLICKED), 0);
    });
    EXPECT_NE(dialog.DoModal(), IDOK);
    EXPECT_EQ(writes, 3); // the worker had ended: nothing was written after the chunk
    EXPECT_EQ(dialog.FinalProgress(), 3);
    EXPECT_TRUE(ReadDevice(kDeviceProgram) == "the old program");
    EXPECT_EQ(ProgramFolder(), std::vector<std::string>{"ruvato.exe"});
    // An abort is neither a success nor an error and shows no box.
    EXPECT_TRUE(boxes_.empty());
}

TEST_F(CUpdaterDialogTest, OnlyTheSystemsRemoteApiLoads) {
    // A library of the same name beside the updater must not be picked up, whether by bare name,
    // by its full path or by a relative path.
    pc_.WriteHostFile(L"\\Lumbrak\\rapi.dll", "planted");
    for (const wchar_t* name : {L"rapi.dll", L"\\Lumbrak\\rapi.dll", L"Windows\\rapi.dll"}) {
        // Cleared so that the error read below comes from this call and not from the pass before.
        SetLastError(0);
        EXPECT_EQ(LoadLibraryW(name), nullptr) << name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND)) << name;
    }
    HMODULE rapi = LoadLibraryW(L"\\WINDOWS\\RAPI.DLL");
    ASSERT_NE(rapi, nullptr);
    EXPECT_NE(GetProcAddress(rapi, "CeWriteFile"), nullptr);
    FreeLibrary(rapi);
}

TEST_F(CUpdaterDialogTest, TheLanguageNumberChoosesTheTexts) {
    struct Case {
        int language;
        int slot;
        const wchar_t* success;
    };
    // The language number is not the slot: 26 gives 6 and 23 gives 15. Slots 13 and 14 carry the
    // English sentence as well, and an unknown number such as 99 falls back to slot 1.
    const Case cases[] = {
        {26, 6, L"De bestanden zijn met succes gekopieerd. "},
        {20, 13, L"The files have been copied successfully. "},
        {21, 14, L"The files have been copied successfully. "},
        {99, 1, L"The files have been copied successfully. "},
        {2, 2, L"Die Dateien wurden erfolgreich kopiert. "},
        {23, 15, L"Dosyalar başarıyla kopyalandı. "},
    };
    for (const Case& c : cases) {
        CUpdaterDialog dialog;
        EXPECT_EQ(CUpdaterDialog::LanguageSlot(c.language), c.slot) << c.language;
        // StringId answers for the language selected last, so the selection comes first.
        dialog.SelectLanguageStrings(c.language);
        EXPECT_EQ(String(dialog.StringId(CUpdaterDialog::kSuccessBase)), c.success) << c.language;
    }
}

TEST_F(CUpdaterDialogTest, ASecondStartEndsWithoutAWindow) {
    // The test holds the named mutex as a running updater would. The handle has to stay open until
    // InitInstance has looked for it, and is closed at the end so that the name does not outlast
    // the test.
    HANDLE running = CreateMutexW(nullptr, TRUE, CUpdaterApp::kMutexName);
    ASSERT_NE(running, nullptr);
    CUpdaterApp second;
    EXPECT_FALSE(second.InitInstance());
    EXPECT_TRUE(second.FoundRunningInstance());
    EXPECT_TRUE(boxes_.empty());
    CloseHandle(running);
}

} // namespace
