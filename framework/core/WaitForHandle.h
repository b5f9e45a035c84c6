#pragma once
// Thin waits over handle variables.

#include "platform/kernel/Kernel.h"

// The result of WaitForSingleObject on the handle the variable holds.
DWORD WaitForHandle(const HANDLE* handle, DWORD milliseconds);

// The result of WaitForMultipleObjects (wait for any one) on the handles the variables
// hold.
DWORD WaitForAnyHandle(DWORD count, const HANDLE* const* handles, DWORD milliseconds);
