#pragma once
// Keyboard pictures as a skin carries them: a grid of framed keys, each labelled with its
// cell's text (special keys by a short name). The pressed picture swaps face and label
// colours, so a pressed key stands out.

#include "tests/support/platform/BmpWriter.h"

#include <string>
#include <vector>

namespace test_support {

BmpImage KeyboardPicture(const std::vector<std::vector<std::wstring>>& cells, int keyWidth,
                         int keyHeight, bool pressed);

} // namespace test_support
