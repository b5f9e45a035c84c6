#include "framework/core/TraceHook.h"

void TraceHook(const wchar_t*, ...) {}
