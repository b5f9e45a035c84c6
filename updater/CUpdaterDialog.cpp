/*
 * Copies a program file from the updater's own folder to a device over the remote API, while a
 * dialog shows the progress. OnInitDialog checks the prerequisites, binds the API and starts a
 * worker thread; Copy checks the file's digest, writes a temporary file on the device and swaps it
 * in by renaming. The threads share abort_, which the dialog sets and the worker reads after each
 * chunk, and the worker answers with posted messages and EndDialog. The library may be unloaded
 * only after the worker has ended, which OnModalLoopEnded and the destructor ensure by waiting.
 */
#include "updater/CUpdaterDialog.h"

#include "platform/crt/WideText.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
#include "platform/registry/Registry.h"
#include "platform/resources/Resources.h"
#include "platform/user/MessageBox.h"
#include "updater/Sha256.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The longest wait for the connection; the wait ends earlier when the device answers.
constexpr DWORD kConnectWaitMs = 2000;
constexpr std::size_t kMaxPath = 260;
// The digest file holds the 64 hex digits first (as sha256sum writes it).
constexpr std::size_t kDigestLength = 64;

// The expected digest from the digest file, lowercase; empty when it cannot be read.
std::string ReadExpectedDigest(const std::wstring& digestFile) {
    HANDLE digest = CreateFileW(digestFile.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (digest == INVALID_HANDLE_VALUE)
        return {};
    char text[kDigestLength] = {};
    DWORD read = 0;
    // A file shorter than 64 bytes counts as unreadable; whatever follows the digits, such as a
    // file name, is ignored.
    const bool got = ReadFile(digest, text, kDigestLength, &read, nullptr) && read == kDigestLength;
    CloseHandle(digest);
    if (!got)
        return {};
    std::string expected(text, kDigestLength);
    // Capital digits are folded because the comparison in Copy is by exact characters.
    for (char& c : expected)
        c = static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
    return expected;
}

// The whole program; false with the local error when it cannot be read.
bool ReadProgram(HANDLE source, std::vector<char>& bytes, DWORD& error) {
    const DWORD size = GetFileSize(source, nullptr);
    if (size == INVALID_FILE_SIZE) {
        error = GetLastError();
        return false;
    }
    bytes.resize(size);
    DWORD done = 0;
    // ReadFile may deliver less than asked for, so reading goes on behind the bytes already there
    // until the size is reached.
    while (done < size) {
        DWORD read = 0;
        if (!ReadFile(source, bytes.data() + done, size - done, &read, nullptr) || read == 0) {
            // A successful read of 0 bytes means the file ended before its reported size; it sets
            // no error of its own, so one is supplied.
            error = read == 0 && GetLastError() == 0 ? ERROR_HANDLE_EOF : GetLastError();
            return false;
        }
        done += read;
    }
    return true;
}

} // namespace

CUpdaterDialog::CUpdaterDialog() : CDialog(kTemplateId) {}

// The worker uses this object, so it must have ended before any member goes. When OnModalLoopEnded
// ran before, the wait returns at once and the library is already released.
CUpdaterDialog::~CUpdaterDialog() {
    if (worker_ != nullptr) {
        WaitForSingleObject(worker_, INFINITE);
        CloseHandle(worker_);
    }
    ReleaseRemoteApi();
}

// Languages 2 to 12 are their own slots, four later numbers are mapped singly, and everything else
// falls back to slot 1. So 7 gives 7, 20 gives 13, and 0 or 99 gives 1.
int CUpdaterDialog::LanguageSlot(int language) {
    if (language >= 2 && language <= 12)
        return language;
    switch (language) {
    case 26:
        return 6;
    case 20:
        return 13;
    case 21:
        return 14;
    case 23:
        return 15;
    default:
        return 1;
    }
}

void CUpdaterDialog::SelectLanguageStrings(int language) {
    slot_ = LanguageSlot(language);
}

std::wstring CUpdaterDialog::LoadText(UINT id) {
    // The zeroed buffer makes a string that cannot be loaded come out empty; a longer one is cut
    // to 1023 characters.
    WCHAR text[1024] = {};
    LoadStringW(nullptr, id, text, 1024);
    return text;
}

std::wstring CUpdaterDialog::Text(UINT base) const {
    return LoadText(StringId(base));
}

// With owned false the box has no owner window, so it does not disable the dialog while it stands.
void CUpdaterDialog::ShowBox(UINT base, UINT icon, bool owned) const {
    MessageBoxW(owned ? m_hWnd : nullptr, Text(base).c_str(), kTitle, MB_TOPMOST | icon);
}

// Takes the registry key's presence as proof of the installation. It shows the error box itself,
// so the caller only has to end the dialog.
bool CUpdaterDialog::IsActiveSyncInstalled() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kActiveSyncKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        ShowBox(kActiveSyncBase, MB_ICONERROR, false);
        return false;
    }
    RegCloseKey(key);
    return true;
}

// Loads the library and looks up each call Copy needs. The chain stops at the first missing name
// and leaves the library loaded, so after false the caller must call ReleaseRemoteApi.
bool CUpdaterDialog::BindRemoteApi() {
    rapi_ = LoadLibraryW(Rapi::kLibraryPath);
    if (rapi_ == nullptr)
        return false;
    const auto bind = [this](auto& function, const char* name) {
        // The cast takes its type from the member passed in, so each member's declaration must
        // match the signature of the exported function.
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
            GetProcAddress(rapi_, name));
        return function != nullptr;
    };
    return bind(ceRapiInitEx_, "CeRapiInitEx") &&
           bind(ceGetStoreInformation_, "CeGetStoreInformation") &&
           bind(ceSetFileAttributes_, "CeSetFileAttributes") &&
           bind(ceCreateFile_, "CeCreateFile") && bind(ceWriteFile_, "CeWriteFile") &&
           bind(ceCloseHandle_, "CeCloseHandle") && bind(ceGetLastError_, "CeGetLastError") &&
           bind(ceRapiUninit_, "CeRapiUninit") && bind(ceMoveFile_, "CeMoveFile") &&
           bind(ceDeleteFile_, "CeDeleteFile");
}

void CUpdaterDialog::ReleaseRemoteApi() {
    if (rapi_ != nullptr)
        FreeLibrary(rapi_);
    // Cleared so that a second call, from the destructor after the modal loop, does not free the
    // library twice.
    rapi_ = nullptr;
}

BOOL CUpdaterDialog::OnInitDialog() {
    SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    CDialog::OnInitDialog();
    // The language number is itself a string resource; a text that is no number reads as 0 and so
    // selects slot 1. This comes before the first box is shown.
    SelectLanguageStrings(_wtoi(LoadText(kLanguageId).c_str()));
    if (!IsActiveSyncInstalled()) {
        EndDialog(0);
        return TRUE;
    }
    // Without the remote API, or with one lacking a call, nothing reaches the device:
    // as without ActiveSync.
    if (!BindRemoteApi()) {
        ReleaseRemoteApi();
        ShowBox(kActiveSyncBase, MB_ICONERROR, false);
        EndDialog(0);
        return TRUE;
    }
    // The bar must be attached before StartCopy, because the worker posts its messages to this
    // window.
    progress_.SubclassWindow(GetDlgItem(kProgressId));
    text_.SubclassWindow(GetDlgItem(kTextId));
    SetDlgItemText(kAbortId, Text(kCancelBase).c_str());
    text_.SetWindowText(Text(kCopyingBase).c_str());
    StartCopy();
    return TRUE;
}

void CUpdaterDialog::StartCopy() {
    WCHAR self[kMaxPath] = {};
    GetModuleFileNameW(nullptr, self, kMaxPath);
    std::wstring folder(self);
    // Cuts the file name off: C:\Tools\Updater.exe leaves C:\Tools, to which the program's name is
    // added.
    const std::size_t slash = folder.rfind(L'\\');
    folder = slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash);
    source_ = folder + L"\\" + kProgramName;
    // source_ must be complete before this call, as the worker may read it at once.
    worker_ = CreateThread(nullptr, 0, &CopyWorker, this, 0, nullptr);
    if (worker_ == nullptr) {
        ReportError(GetLastError());
        EndDialog(0);
    }
}

// Shows the system's own text for a few known errors and the general error text for the rest. Both
// threads call it.
void CUpdaterDialog::ReportError(DWORD code) {
    DWORD shown = 0;
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
        shown = ERROR_FILE_NOT_FOUND;
        break;
    case ERROR_INVALID_HANDLE:
        // An invalid handle comes from a device file that could not be opened, so the driver reads
        // about missing media instead of a handle.
        shown = ERROR_NO_MEDIA_IN_DRIVE;
        break;
    case ERROR_WRITE_PROTECT:
    case ERROR_DISK_FULL:
        shown = code;
        break;
    default:
        break;
    }
    std::wstring text;
    if (shown != 0) {
        WCHAR message[512] = {};
        // No arguments are passed, so placeholders in the system's text must be left as they are.
        if (FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           shown, 0, message, 512, nullptr) != 0)
            text = message;
    }
    if (text.empty())
        text = Text(kErrorBase);
    MessageBoxW(m_hWnd, text.c_str(), kTitle, MB_TOPMOST | MB_ICONERROR);
}

DWORD WINAPI CopyWorker(LPVOID dialog) {
    auto* self = static_cast<CUpdaterDialog*>(dialog);
    self->Copy();
    return 0;
}

// Runs on the worker thread. Each way out after the connection attempt calls ceRapiUninit_ first
// and then ends the dialog, and a new early return must do both.
void CUpdaterDialog::Copy() {
    std::wstring folder = LoadText(kDeviceFolderId);
    if (folder.size() > kMaxPath)
        folder.resize(kMaxPath);
    const std::wstring destination = folder + L"\\" + kProgramName;
    const std::wstring temporary = destination + L".new";
    const std::wstring previous = destination + L".old";

    RAPIINIT init{};
    init.cbSize = sizeof init;
    ceRapiInitEx_(&init);
    if (init.heRapiInit != nullptr) {
        // The outcome of the wait is not looked at: the store query below decides whether a device
        // is connected.
        WaitForSingleObject(init.heRapiInit, kConnectWaitMs);
        CloseHandle(init.heRapiInit);
    }
    STORE_INFORMATION store{};
    if (!ceGetStoreInformation_(&store)) {
        ceRapiUninit_();
        ShowBox(kNotDetectedBase, MB_ICONINFORMATION, false);
        EndDialog(0);
        return;
    }

    HANDLE source = CreateFileW(source_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (source == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError(); // the local error: the device is not involved
        ceRapiUninit_();
        ReportError(error);
        EndDialog(0);
        return;
    }
    // The program is read once: its digest is checked before anything on the device
    // changes, and the bytes checked are the bytes copied.
    std::vector<char> program;
    // ReadProgram hands its error back in a variable because CloseHandle runs before the report
    // and could change the last error.
    DWORD readError = 0;
    const bool read = ReadProgram(source, program, readError);
    CloseHandle(source);
    if (!read) {
        ceRapiUninit_();
        ReportError(readError);
        EndDialog(0);
        return;
    }
    Sha256 digest;
    digest.Update(program.data(), program.size());
    // An unreadable digest file gives an empty text, which equals no digest, so the copy is then
    // refused just as for a wrong one. ReportError has no special case for this code and shows the
    // general text.
    if (digest.FinishHex() != ReadExpectedDigest(source_ + kDigestSuffix)) {
        ceRapiUninit_();
        ReportError(ERROR_INVALID_DATA);
        EndDialog(0);
        return;
    }

    const DWORD size = static_cast<DWORD>(program.size());
    // A temporary file left from an earlier run may be read-only, which would make creating it
    // anew fail. When there is none, this call fails without consequence.
    ceSetFileAttributes_(temporary.c_str(), FILE_ATTRIBUTE_NORMAL);
    // A failed open is not handled here: the first write on the invalid handle fails and leads to
    // the cleanup, and an empty program, which has no chunks, is caught by the check after the
    // loop.
    HANDLE target = ceCreateFile_(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    // The bar is driven by posted messages: the worker never waits for the dialog's thread.
    const auto bar = [this](UINT message, WPARAM wParam, LPARAM lParam) {
        PostMessageW(progress_.GetSafeHwnd(), message, wParam, lParam);
    };
    bar(PBM_SETRANGE, 0, MAKELONG(0, static_cast<WORD>(size / kChunkSize + 1)));
    bar(PBM_SETSTEP, 1, 0);

    // Rounds up so that a partial last chunk counts: two and a half chunks of data make 3 passes,
    // and the range set above is then 3 as well.
    const DWORD chunks = (size + kChunkSize - 1) / kChunkSize;
    for (DWORD chunk = 0; chunk < chunks; ++chunk) {
        // Full chunks except for the last, which takes what remains; after two full chunks of two
        // and a half, that is the half.
        const DWORD count = std::min(kChunkSize, size - chunk * kChunkSize);
        DWORD written = 0;
        DWORD error = 0;
        // ceGetLastError_ fetches the error from the device side; a write that succeeds but is
        // short has none, so a write fault stands in for it.
        if (!ceWriteFile_(target, program.data() + chunk * kChunkSize, count, &written, nullptr))
            error = ceGetLastError_();
        else if (written != count)
            error = ERROR_WRITE_FAULT;
        bar(PBM_STEPIT, 0, 0);
        // The abort flag is looked at once per chunk, after its write. An abort ends without a
        // message; an error is reported.
        if (error != 0 || abort_) {
            // The temporary file goes, the old program stays.
            if (target != INVALID_HANDLE_VALUE)
                ceCloseHandle_(target);
            ceDeleteFile_(temporary.c_str());
            ceRapiUninit_();
            if (error != 0)
                ReportError(error);
            EndDialog(0);
            return;
        }
    }
    // Closing counts as part of the copy: when it fails, the file is not taken as complete and the
    // old program remains untouched.
    if (target == INVALID_HANDLE_VALUE || !ceCloseHandle_(target)) {
        const DWORD error =
            target == INVALID_HANDLE_VALUE ? ERROR_INVALID_HANDLE : ceGetLastError_();
        ceDeleteFile_(temporary.c_str());
        ceRapiUninit_();
        ReportError(error);
        EndDialog(0);
        return;
    }

    // The complete copy replaces the program; the old one comes back when that fails.
    ceSetFileAttributes_(destination.c_str(), FILE_ATTRIBUTE_NORMAL);
    // A move does not overwrite, so an old backup has to go before the program can take its name.
    ceDeleteFile_(previous.c_str());
    // False when the device had no program yet; then there is nothing to restore or delete later.
    const bool hadProgram = ceMoveFile_(destination.c_str(), previous.c_str());
    if (!ceMoveFile_(temporary.c_str(), destination.c_str())) {
        // Taken before the restoring calls, since each of them may replace the device's last
        // error.
        const DWORD error = ceGetLastError_();
        if (hadProgram)
            ceMoveFile_(previous.c_str(), destination.c_str());
        ceDeleteFile_(temporary.c_str());
        ceRapiUninit_();
        ReportError(error);
        EndDialog(0);
        return;
    }
    if (hadProgram)
        ceDeleteFile_(previous.c_str());
    ceRapiUninit_();
    ShowBox(kSuccessBase, MB_ICONINFORMATION, true);
    EndDialog(IDOK);
}

// Only sets the flag and ends the modal loop; the worker removes its temporary file and closes the
// connection itself.
void CUpdaterDialog::OnAbort() {
    abort_ = true;
    EndDialog(IDCANCEL);
}

bool CUpdaterDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == kAbortId && HIWORD(wParam) == BN_CLICKED) {
        OnAbort();
        return true;
    }
    // Escape arrives as IDCANCEL too, whatever the notification code, and must stop the worker
    // like the button does.
    if (LOWORD(wParam) == IDCANCEL) {
        OnAbort();
        return true;
    }
    return CDialog::OnCommand(wParam, lParam);
}

bool CUpdaterDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_CLOSE) {
        // The connection ends with the worker, which stops after the chunk it writes.
        OnAbort();
        *result = 0;
        return true;
    }
    return CDialog::OnWndMsg(message, wParam, lParam, result);
}

void CUpdaterDialog::OnModalLoopEnded() {
    // The worker's last messages to the bar and its boxes are served until it has ended;
    // what it posted before is then handled too.
    MSG message{};
    // Waits in steps of 10 ms and serves messages between them. A plain endless wait could hang,
    // because a box the worker shows with this dialog as owner needs this thread to answer
    // messages.
    while (worker_ != nullptr && WaitForSingleObject(worker_, 10) == WAIT_TIMEOUT) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&message);
    if (progress_.GetSafeHwnd() != nullptr) {
        // The bar's final state is read only now, when the posted steps have been handled and its
        // window still exists.
        finalProgress_ = progress_.GetPos();
        finalMaximum_ = progress_.GetUpper();
    }
    // The worker has ended by here, so no remote call can still be running in the library.
    ReleaseRemoteApi();
}
