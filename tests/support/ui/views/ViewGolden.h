#pragma once
// A view's look against a small golden PNG of the source tree: the view's top-left part of
// the screen, width by height pixels, copied into a 16-bit DIB section and compared there
// (RUVATO_UPDATE_GOLDEN=1 writes the golden instead, see GoldenImage.h).

#include "platform/mfc/CWnd.h"

#include <gtest/gtest.h>

#include <string>

namespace test_support {

// Paints the view and the given children first; goldenPath is relative to the source tree.
::testing::AssertionResult ViewMatchesGolden(CWnd& view, std::initializer_list<CWnd*> children,
                                             const std::string& goldenPath, int width, int height);

} // namespace test_support
