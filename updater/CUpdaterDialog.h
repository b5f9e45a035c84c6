#pragma once
// The updater's one dialog: a text and a progress bar while a worker thread copies the
// navigation program, "ruvato.exe" beside the updater, onto the connected device through
// the remote API library, with message boxes for the result and for failures.
//
// The copy is safe to interrupt: it goes to a temporary file on the device that replaces
// the program only once it is complete and matches the digest the build wrote beside the
// program ("ruvato.exe.sha256"); a payload that does not match is refused before the device
// is touched, and any failure or abort deletes the temporary file and leaves the old
// program. The dialog ends only after the worker has ended.

#include "platform/mfc/CDialog.h"
#include "platform/mfc/CProgressCtrl.h"
#include "platform/modules/RapiLibrary.h"

#include <atomic>
#include <string>

class CUpdaterDialog : public CDialog {
public:
    static constexpr UINT kTemplateId = 102;
    static constexpr int kProgressId = 1000;
    static constexpr int kAbortId = 1001;
    static constexpr int kTextId = 1002;
    // String ids: the message groups' bases (slot k has base + k), the device folder and
    // the language number.
    static constexpr UINT kErrorBase = 0;
    static constexpr UINT kNotDetectedBase = 15;
    static constexpr UINT kCopyingBase = 31;
    static constexpr UINT kCancelBase = 46;
    static constexpr UINT kSuccessBase = 61;
    static constexpr UINT kActiveSyncBase = 77;
    static constexpr UINT kDeviceFolderId = 31;
    static constexpr UINT kLanguageId = 77;
    static constexpr const wchar_t* kTitle = L"ruvato update";
    static constexpr const wchar_t* kProgramName = L"ruvato.exe";
    static constexpr const wchar_t* kDigestSuffix = L".sha256";
    static constexpr const wchar_t* kActiveSyncKey =
        L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAPPMGR.EXE";
    static constexpr DWORD kChunkSize = 16384;

    CUpdaterDialog();
    ~CUpdaterDialog() override;

    BOOL OnInitDialog() override;

    // The string slot of a language number: 2 to 12 their own, 26 Dutch (6), 20 and 21
    // English (13, 14), 23 Turkish (15), any other English (1).
    static int LanguageSlot(int language);
    // Chooses one string id per message group for the language number.
    void SelectLanguageStrings(int language);
    bool IsActiveSyncInstalled();
    // Builds the source path beside the updater and starts the copy thread.
    void StartCopy();
    // The error box for a failed copy: the system's texts of "file not found" (2), "no
    // media" (for 6, an invalid handle), "write protected" (19) and "disk full" (112), the
    // language's generic text for any other code.
    void ReportError(DWORD code);

    // What the progress bar showed when the dialog ended (its position and maximum).
    int FinalProgress() const { return finalProgress_; }
    int FinalProgressMaximum() const { return finalMaximum_; }
    UINT StringId(UINT base) const { return base + static_cast<UINT>(slot_); }

protected:
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnModalLoopEnded() override;

private:
    friend DWORD WINAPI CopyWorker(LPVOID dialog);

    void OnAbort();
    bool BindRemoteApi();
    void ReleaseRemoteApi();
    static std::wstring LoadText(UINT id);
    // The text of a message group in the chosen language.
    std::wstring Text(UINT base) const;
    void Copy();
    // The message boxes of the worker; the success box has the dialog as owner.
    void ShowBox(UINT base, UINT icon, bool owned) const;

    CProgressCtrl progress_;
    CWnd text_;
    int slot_ = 1;
    std::wstring source_;
    std::atomic<bool> abort_ = false;
    HMODULE rapi_ = nullptr;
    Rapi::InitEx ceRapiInitEx_ = nullptr;
    Rapi::GetStoreInformation ceGetStoreInformation_ = nullptr;
    Rapi::SetFileAttributes ceSetFileAttributes_ = nullptr;
    Rapi::CreateFile ceCreateFile_ = nullptr;
    Rapi::WriteFile ceWriteFile_ = nullptr;
    Rapi::CloseHandle ceCloseHandle_ = nullptr;
    Rapi::GetLastErrorFn ceGetLastError_ = nullptr;
    Rapi::Uninit ceRapiUninit_ = nullptr;
    Rapi::MoveFile ceMoveFile_ = nullptr;
    Rapi::DeleteFile ceDeleteFile_ = nullptr;
    HANDLE worker_ = nullptr;
    int finalProgress_ = 0;
    int finalMaximum_ = 0;
};

DWORD WINAPI CopyWorker(LPVOID dialog);
