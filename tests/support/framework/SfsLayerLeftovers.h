#pragma once
// What the process-wide container layer still holds after a test: mounted containers
// and open files. Fixtures that mount or open through the layer clear it in their
// tear-down, so nothing of one test reaches the next one in the same process.

#include <string>

// A description of every mounted container and open file; empty when the layer holds
// nothing.
std::wstring DescribeSfsLeftovers();

// Closes every file still open through the layer (container files, orphans of forced
// unmounts and plain files) and force-unmounts every container.
void ClearSfsLeftovers();
