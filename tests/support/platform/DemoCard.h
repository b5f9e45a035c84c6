#pragma once
// The demo card (tools/democard) for benchmarks that run on it: written into a folder with
// the tools of the build the benchmark belongs to (mapmake and targets must be built).

#include <string>

namespace test_support {

// Writes the card into the host folder; false when tools/democard failed.
bool WriteDemoCard(const std::string& hostFolder);

} // namespace test_support
