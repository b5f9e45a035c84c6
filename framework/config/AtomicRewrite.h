#pragma once
// Replaces a settings file with new text without ever losing it.
//
// The new text goes into a temporary file created exclusively, under an
// unpredictable name, in the target's own folder. Commit flushes that file to
// the disk and moves it over the target in one atomic step; until then, and
// whenever a step fails, the target stays exactly as it was. Every rewrite has
// a temporary file of its own, so rewrites of any files may run at once.

#include "framework/config/ProfileErrors.h"
#include "platform/WinTypes.h"

#include <string>

class AtomicRewrite {
public:
    explicit AtomicRewrite(const std::wstring& target);
    ~AtomicRewrite(); // removes the temporary file unless it was committed
    AtomicRewrite(const AtomicRewrite&) = delete;
    AtomicRewrite& operator=(const AtomicRewrite&) = delete;

    // Creates the temporary file. False when it cannot be created.
    bool Begin();
    // Adds text; line feeds become carriage return and line feed in the file.
    void Write(const std::wstring& text);
    // Writes and flushes the temporary file, then moves it over the target.
    // False when a step failed; the target is then untouched.
    bool Commit();

    const std::wstring& TempPath() const { return tempPath_; }
    // What failed, and the platform's error code of that step.
    ProfileError::Code Failure() const { return failure_; }
    DWORD Error() const { return error_; }

private:
    bool Fail(ProfileError::Code failure);
    void Discard();

    std::wstring target_;
    std::wstring tempPath_;
    HANDLE file_;
    std::wstring text_;
    ProfileError::Code failure_;
    DWORD error_;
    bool committed_;
};
