#pragma once
// Replacing a small host file of the platform's own state (registry, device clock).

#include <string>

namespace platform {

// Writes the text next to the target and renames it over the target, so that a failure
// or a power loss leaves either the old file or the new one.
bool WriteHostFileAtomically(const std::string& path, const std::string& text);

// The whole file, empty when it cannot be read.
std::string ReadHostFileText(const std::string& path);

} // namespace platform
