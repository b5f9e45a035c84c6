#pragma once
// The device's clock and zone, kept in a small text file under the device root so that
// they survive a restart as on the device, and are read again when the root changes.

#include "platform/kernel/Kernel.h"

namespace platform {

// What to add to the host's UTC, in FILETIME units (100 ns), for the device's UTC.
LONGLONG DeviceClockOffset();
void SetDeviceClockOffset(LONGLONG offset);

// False while no zone has been set under this root.
bool GetDeviceZone(TIME_ZONE_INFORMATION& zone);
void SetDeviceZone(const TIME_ZONE_INFORMATION& zone);

} // namespace platform
