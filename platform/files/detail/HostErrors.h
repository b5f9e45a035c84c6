#pragma once
// Win32 error codes for the host's errno values.

#include "platform/WinTypes.h"

namespace platform {

DWORD ErrorFromErrno(int error);
// SetLastError(ErrorFromErrno(errno)); answers false for use in return statements.
bool FailFromErrno();
// SetLastError(error); answers false.
bool Fail(DWORD error);

} // namespace platform
