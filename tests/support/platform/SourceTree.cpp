#include "tests/support/platform/SourceTree.h"

namespace test_support {

std::filesystem::path SourceTreePath(const std::filesystem::path& relative) {
    return std::filesystem::path(RUVATO_SOURCE_DIR) / relative;
}

} // namespace test_support
