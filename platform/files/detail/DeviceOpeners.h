#pragma once
// The openers of device files ("COM1:") registered by other parts of the layer.

#include "platform/files/detail/FileObject.h"

namespace platform {

// Whether the name has the form <letters><digits>":"; the letters go to prefix.
bool IsDeviceFileName(LPCWSTR name, std::wstring& prefix);
// The opener registered for the prefix, or an empty function.
DeviceOpener FindDeviceOpener(const std::wstring& prefix);

} // namespace platform
