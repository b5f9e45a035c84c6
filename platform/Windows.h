#pragma once
// Everything of the platform layer's system interface in one include, for code that
// includes <windows.h> on the device.

#include "platform/WinTypes.h"
#include "platform/files/Files.h"
#include "platform/kernel/Kernel.h"
