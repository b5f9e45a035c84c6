#pragma once
// The one diagnostic trace function of the program. Traces are passed to it
// ("Constructor NavLibCoreImpl\n", "Open File: %s\n", busy-lock traces); this build
// writes nothing.

void TraceHook(const wchar_t* format, ...);
