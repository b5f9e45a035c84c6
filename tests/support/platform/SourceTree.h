#pragma once
// Files of the project's source tree that tests read (golden images, sample descriptions),
// found from the tree's root as the build configured it: neither the current folder nor
// the form in which the compiler was handed the test's file name matters.

#include <filesystem>

namespace test_support {

// The path of a file or folder given relative to the root of the source tree.
std::filesystem::path SourceTreePath(const std::filesystem::path& relative);

} // namespace test_support
