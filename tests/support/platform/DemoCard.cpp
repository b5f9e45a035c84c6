#include "tests/support/platform/DemoCard.h"

#include "tests/support/platform/SourceTree.h"

#include <cstdlib>

namespace test_support {

bool WriteDemoCard(const std::string& hostFolder) {
    const std::string command = "'" + SourceTreePath("tools/democard/democard").string() + "' '" +
                                hostFolder + "' '" RUVATO_BUILD_DIR "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

} // namespace test_support
